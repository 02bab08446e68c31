#pragma once
// Rumble of a connected game controller through SDL, the desktop's way of
// vibrating. Opened once; a controller without rumble motors, or none at all,
// leaves it closed and every Play does nothing.
#include <string>

namespace engine {

class ControllerRumble {
public:
    // Opens the first connected game controller that reports rumble. True
    // when one was found; safe to call again (a second call keeps the open one).
    static bool Open();
    static bool IsOpen();
    // Name of the open controller, empty when none.
    static std::string ControllerName();
    // Both motors at strength 0..1 (clamped) for the given milliseconds;
    // a new request replaces the running one. False when nothing is open or SDL refused.
    static bool Play(int milliseconds, float strength);
    static void Close();
};

}  // namespace engine
