/*
 * Turns haptic requests into calls on Android's vibrator service through the Java bridge. Init
 * must run first: it fetches the service handle and the API level, and until the handle is there
 * both Play methods return without doing anything. The API level then picks between
 * VibrationEffect objects and the legacy vibrate calls. Patterns are converted once, at
 * registration, and kept under the hash of their ID, which is how Play finds them again.
 */
#include "game/core/android_haptic_wrapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/hash.h"

namespace Kestova {

namespace {
constexpr const char* kVibrationEffect = "android.os.VibrationEffect";
constexpr const char* kBuildVersion = "android.os.Build$VERSION";
// Android's waveform calls take an index to repeat from; -1 plays the pattern once.
constexpr std::int32_t kNoRepeat = -1;

// A one-shot's length is truncated to whole milliseconds.
std::int64_t Milliseconds(float seconds) { return static_cast<std::int64_t>(seconds * 1000.0f); }
// Pattern segments are rounded instead: a pause of 0.5 s - 0.3 s is 0.19999999 s
// in floats and must still come out as 200 ms.
std::int64_t SegmentMilliseconds(float seconds) { return std::llround(static_cast<double>(seconds) * 1000.0); }
}  // namespace

// The added 1 keeps the weakest buzz at 1, because Convert uses 0 to mark a pause. Intensities
// above 1 are capped first, so 2.0 gives 255 and stays within Android's range.
std::int32_t AndroidHapticWrapper::Amplitude(float intensity) {
    if (intensity < 0.0f) return 1;
    return static_cast<std::int32_t>(std::min(intensity, 1.0f) * 254.0f + 1.0f);
}

// Walks the events in list order and appends to both lists together, so they keep equal length.
// Events at 0 s for 0.3 s and at 0.5 s for 0.1 s give lengths 300, 200, 100, with amplitude 0 for
// the middle one. A first event that starts after 0 gets a leading pause, and no events give two
// empty lists.
AndroidHapticWrapper::AndroidHapticPattern AndroidHapticWrapper::Convert(const HapticPattern& pattern) {
    AndroidHapticPattern out;
    float end = 0.0f;
    for (const HapticEvent& event : pattern.Pattern) {
        if (event.StartTime > end) {
            out.Pattern.push_back(SegmentMilliseconds(event.StartTime - end));
            out.Amplitudes.push_back(0);
        }
        out.Pattern.push_back(SegmentMilliseconds(event.Duration));
        out.Amplitudes.push_back(Amplitude(event.Intensity));
        // Follows the event just added, so the next gap is measured from its end and not from the
        // furthest end so far.
        end = event.StartTime + event.Duration;
    }
    return out;
}

void AndroidHapticWrapper::Init() {
    // Drops patterns registered earlier, so registration has to come after Init.
    registeredPatterns.clear();
    Try(
        [this] {
            engine::JavaHandle player = bridge.FindClass(PLAYER_CLASS).HandleOrThrow();
            engine::JavaHandle activity = bridge.GetStaticField(player, "currentActivity").HandleOrThrow();
            // Stored before the version lookup, so a failure further down still leaves a usable
            // service.
            vibrationService =
                bridge.Call(activity, "getSystemService", {std::string("vibrator")}).HandleOrThrow();
            // Should the API level stay unknown (0), the legacy calls still work on every device.
            engine::JavaHandle version = bridge.FindClass(kBuildVersion).HandleOrThrow();
            sdkVersion = bridge.GetStaticField(version, "SDK_INT").IntOrThrow();
        },
        "Failed to Initialize haptic module!");
}

void AndroidHapticWrapper::Play(float duration, float intensity) {
    if (!vibrationService) return;
    Try(
        [&] {
            const std::int64_t milliseconds = Milliseconds(duration);
            // createOneShot takes a length and an amplitude; the legacy call below takes only a
            // length, so intensity is lost there.
            if (HasVibrationEffect()) {
                engine::JavaHandle effectClass = bridge.FindClass(kVibrationEffect).HandleOrThrow();
                engine::JavaHandle effect =
                    bridge.CallStatic(effectClass, "createOneShot", {milliseconds, Amplitude(intensity)})
                        .HandleOrThrow();
                bridge.Call(vibrationService, "vibrate", {effect}).ValueOrThrow();
            } else {
                bridge.Call(vibrationService, "vibrate", {milliseconds}).ValueOrThrow();
            }
        },
        "Failed to play haptic!");
}

void AndroidHapticWrapper::Play(const std::string& patternID) {
    // Must hash the same way as RegisterPattern, or the lookup finds nothing.
    auto it = registeredPatterns.find(engine::StringHash(patternID));
    if (it == registeredPatterns.end() || !vibrationService) return;
    const AndroidHapticPattern& pattern = it->second;
    Try(
        [&] {
            if (HasVibrationEffect()) {
                engine::JavaHandle effectClass = bridge.FindClass(kVibrationEffect).HandleOrThrow();
                engine::JavaHandle effect =
                    bridge.CallStatic(effectClass, "createWaveform", {pattern.Pattern, pattern.Amplitudes, kNoRepeat})
                        .HandleOrThrow();
                bridge.Call(vibrationService, "vibrate", {effect}).ValueOrThrow();
            } else {
                bridge.Call(vibrationService, "vibrate", {pattern.Pattern, kNoRepeat}).ValueOrThrow();
            }
        },
        engine::Format("Failed to play pattern with ID: {0}!", patternID));
}

void AndroidHapticWrapper::RegisterPattern(const HapticPattern& pattern) {
    // try_emplace leaves an existing entry alone, so the first pattern under an ID stays.
    registeredPatterns.try_emplace(engine::StringHash(pattern.ID), Convert(pattern));
}

}  // namespace Kestova
