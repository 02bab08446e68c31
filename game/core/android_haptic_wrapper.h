#pragma once
// Vibrations on Android through the device's vibrator service, reached over
// the engine's Java bridge: one-shot and waveform effects from API level 26,
// the legacy vibrate calls below it. Every bridge call runs inside Try, so a
// device without a vibrator or a failing call is logged and the game goes on.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/platform/java_bridge.h"
#include "game/core/base_haptic_wrapper.h"

namespace Kestova {

class AndroidHapticWrapper : public BaseHapticWrapper {
public:
    // The Android activity class of our host; its static field currentActivity
    // is the running activity.
    static constexpr const char* PLAYER_CLASS = "org.kestova.engine.GameActivity";

    // A pattern converted for the vibrator: segment lengths in milliseconds and
    // their amplitudes (0 a pause, 1..255 a buzz), same length.
    struct AndroidHapticPattern {
        std::vector<std::int64_t> Pattern;
        std::vector<std::int32_t> Amplitudes;
    };

    // The bridge must outlive the wrapper.
    explicit AndroidHapticWrapper(engine::JavaBridge& bridge) : bridge(bridge) {}

    void Init() override;
    void Play(float duration, float intensity) override;
    void Play(const std::string& patternID) override;
    void RegisterPattern(const HapticPattern& pattern) override;

    // 1 for a negative intensity, else trunc(min(intensity, 1) * 254 + 1): 0 -> 1, 0.6 -> 153, 1 -> 255.
    static std::int32_t Amplitude(float intensity);
    // Pauses where an event starts after the previous one ended; overlapping events play back to back.
    static AndroidHapticPattern Convert(const HapticPattern& pattern);

    bool HasVibrationService() const { return static_cast<bool>(vibrationService); }
    std::int32_t SdkVersion() const { return sdkVersion; }
    const std::unordered_map<std::int32_t, AndroidHapticPattern>& RegisteredPatterns() const {
        return registeredPatterns;
    }

private:
    // VibrationEffect arrived in API level 26.
    bool HasVibrationEffect() const { return sdkVersion > 25; }

    engine::JavaBridge& bridge;
    std::unordered_map<std::int32_t, AndroidHapticPattern> registeredPatterns;
    engine::JavaHandle vibrationService;
    std::int32_t sdkVersion = 0;
};

}  // namespace Kestova
