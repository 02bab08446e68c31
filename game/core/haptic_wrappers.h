#pragma once
// The back-ends besides Android's: a desktop game controller's rumble, and a
// null back-end that only records what it was asked (headless runs, tests).
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/base_haptic_wrapper.h"

namespace Kestova {

// Rumbles the game controller the engine opened (engine::ControllerRumble).
// Patterns are played event by event with unscaled delayed calls.
class DesktopHapticWrapper : public BaseHapticWrapper {
public:
    // Motor strength for intensity 0: the presets' light tap has intensity 0
    // and must still be felt; 1 stays full strength.
    static constexpr float kMinimumStrength = 0.25f;

    void Init() override;
    void Play(float duration, float intensity) override;
    void Play(const std::string& patternID) override;
    void RegisterPattern(const HapticPattern& pattern) override;

private:
    std::unordered_map<std::int32_t, HapticPattern> patterns;
};

class NullHapticWrapper : public BaseHapticWrapper {
public:
    struct Request {
        float duration = 0.0f;  // seconds; 0 for a pattern
        float intensity = 0.0f;
        std::string patternID;  // empty for a single buzz
    };

    void Init() override { ++initCount; }
    void Play(float duration, float intensity) override { requests.push_back({duration, intensity, {}}); }
    void Play(const std::string& patternID) override { requests.push_back({0.0f, 0.0f, patternID}); }
    void RegisterPattern(const HapticPattern& pattern) override { registered.push_back(pattern.ID); }

    std::vector<Request> requests;
    std::vector<std::string> registered;
    int initCount = 0;
};

}  // namespace Kestova
