#pragma once
// The contract of a vibration back-end (Android's vibrator, a desktop
// controller's rumble, the recording null back-end). The Haptic facade checks
// the player's setting before it calls one, so a back-end plays what it is asked.
#include <functional>
#include <string>

#include "game/core/haptic_types.h"

namespace Kestova {

class BaseHapticWrapper {
public:
    virtual ~BaseHapticWrapper() = default;

    virtual void Init() = 0;
    // duration in seconds (> 0), intensity 0..1.
    virtual void Play(float duration, float intensity) = 0;
    // A pattern registered before; an unknown id does nothing.
    virtual void Play(const std::string& patternID) = 0;
    // A second pattern with an id already known is ignored.
    virtual void RegisterPattern(const HapticPattern& pattern) = 0;

protected:
    // "[Haptic]: " + message, at info level.
    static void Log(const std::string& message);
    // Runs action; an error it raises is logged as "[Haptic]: <errorMessage>"
    // and then the error's own text, both at error level, and goes no further.
    static void Try(const std::function<void()>& action, const std::string& errorMessage);
};

}  // namespace Kestova
