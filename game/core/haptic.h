#pragma once
// Short vibrations on game events, switchable by the player:
//     Haptic::Play(Haptic::HAPTIC_LIGHT);     // a coin picked up
//     Haptic::SetIsActive(false);             // the settings toggle; saved under "haptic"
// The facade keeps the setting and forwards requests to the platform's
// back-end, made on first use by the wrapper factory: Android's vibrator
// when the host has a Java bridge, else the browser's Vibration API where the
// page runs in a browser that has it, else a desktop controller's rumble when
// one is connected, else none (the unsupported-platform warning). Headless runs
// install the recording NullHapticWrapper instead. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "game/core/base_haptic_wrapper.h"
#include "game/core/haptic_types.h"
#include "game/core/init_module.h"

namespace Kestova {

class Haptic {
public:
    Haptic() = delete;

    static inline const std::string SAVE_KEY = "haptic";

    static inline const HapticData HAPTIC_LIGHT{0.05f, 0.0f};
    static inline const HapticData HAPTIC_MEDIUM{0.08f, 0.4f};
    static inline const HapticData HAPTIC_HARD{0.12f, 0.6f};
    static inline const HapticPattern PATTERN_LIGHT{"light", {HapticEvent{1.0f, 0.0f, 0.0f, 0.3f}}};

    // Makes the back-end; may answer null (no back-end on this platform).
    using WrapperFactory = std::function<std::unique_ptr<BaseHapticWrapper>()>;

    // Loads the saved setting and starts the back-end (registering PATTERN_LIGHT).
    static void Init();

    static bool IsActive() { return isActive; }
    // Saves the setting (raising the save-required flag) and raises StateChanged.
    static void SetIsActive(bool value);

    static void Play(const HapticData& hapticData) { Play(hapticData.Duration, hapticData.Intensity); }
    // Nothing unless active, duration > 0 (seconds) and there is a back-end.
    static void Play(float duration, float intensity);
    static void Play(const HapticPattern& pattern) { Play(pattern.ID); }
    // Nothing unless active and there is a back-end.
    static void Play(const std::string& patternID);
    static void RegisterPattern(const HapticPattern& hapticPattern);

    static void EnableVerboseLogging() { VerboseLogging = true; }

    static bool IsInitialized() { return isInitialized; }
    static bool IsVerboseLogging() { return VerboseLogging; }
    // The back-end, created on first use; null on an unsupported platform.
    static BaseHapticWrapper* Wrapper();
    // Replaces how the back-end is made (the headless host, tests); takes
    // effect for the next back-end, so call it before Init. Null restores the default.
    static void SetWrapperFactory(WrapperFactory factory);
    // The platform's own choice, described above.
    static std::unique_ptr<BaseHapticWrapper> DefaultWrapper();
    // Forgets the setting, the back-end, the factory and the listeners.
    static void ResetForTests();

    static inline engine::Event<bool> StateChanged;

private:
    static inline bool isActive = true;
    static inline bool isInitialized = false;
    static inline bool VerboseLogging = false;
    static inline bool wrapperMade = false;
    static inline std::unique_ptr<BaseHapticWrapper> WRAPPER;
    static inline WrapperFactory factory;
    static inline HapticSave* save = nullptr;
};

// Start-up module: verbose logging when asked, then Haptic::Init.
class HapticInitModule : public InitModule {
public:
    bool verboseLogging = false;

    std::string ModuleName() const override { return "Haptic"; }
    void CreateComponent() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace Kestova
