/*
 * Converts requests in seconds and 0..1 intensity into controller rumble in whole milliseconds and
 * motor strength. Patterns must be registered before they can be played: they are stored and
 * looked up by the hash of their ID, and their later steps are scheduled as delayed calls.
 */
#include "game/core/haptic_wrappers.h"

#include <algorithm>

#include "engine/core/hash.h"
#include "engine/platform/controller_rumble.h"
#include "engine/tween/tween.h"

namespace Kestova {

namespace {
float Strength(float intensity) {
    // Clamps first, then maps 0..1 onto 0.25..1: intensity 0.4 gives 0.25 + 0.75 * 0.4 = 0.55.
    return DesktopHapticWrapper::kMinimumStrength +
           (1.0f - DesktopHapticWrapper::kMinimumStrength) * std::clamp(intensity, 0.0f, 1.0f);
}
int Milliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f); }
}  // namespace

void DesktopHapticWrapper::Init() {
    if (engine::ControllerRumble::Open()) Log("Rumble on " + engine::ControllerRumble::ControllerName());
}

void DesktopHapticWrapper::Play(float duration, float intensity) {
    engine::ControllerRumble::Play(Milliseconds(duration), Strength(intensity));
}

void DesktopHapticWrapper::Play(const std::string& patternID) {
    auto it = patterns.find(engine::StringHash(patternID));
    // An ID that was never registered plays nothing and logs nothing.
    if (it == patterns.end()) return;
    for (const HapticEvent& event : it->second.Pattern) {
        int ms = Milliseconds(event.Duration);
        float strength = Strength(event.Intensity);
        if (event.StartTime <= 0.0f)
            engine::ControllerRumble::Play(ms, strength);
        else
            engine::Tween::DelayedCall(event.StartTime, [ms, strength] { engine::ControllerRumble::Play(ms, strength); },
                                       true);
    }
}

void DesktopHapticWrapper::RegisterPattern(const HapticPattern& pattern) {
    // The first registration under a key stays; registering the same ID again changes nothing.
    patterns.try_emplace(engine::StringHash(pattern.ID), pattern);
}

}  // namespace Kestova
