/*
 * Routes haptic calls to one back-end, chosen on first use and then kept, and holds the player's
 * on/off setting. Init loads that setting, starts the back-end and registers the light pattern.
 * While the setting is off, both Play methods return before touching the back-end; without a
 * back-end, calls do nothing.
 */
#include "game/core/haptic.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/platform/browser_vibration.h"
#include "engine/platform/controller_rumble.h"
#include "engine/platform/java_bridge.h"
#include "game/core/android_haptic_wrapper.h"
#include "game/core/browser_haptic_wrapper.h"
#include "game/core/haptic_wrappers.h"
#include "game/core/save_object.h"

namespace Kestova {

void Haptic::Init() {
    save = GetSave<HapticSave>(SAVE_KEY);
    // Haptics are on when there is no save record.
    isActive = save ? save->IsActive : true;
    if (BaseHapticWrapper* wrapper = Wrapper()) {
        isInitialized = true;
        wrapper->Init();
        // Has to follow the wrapper's Init, since the Android one clears its patterns there. Other
        // patterns should be registered after this point for the same reason.
        wrapper->RegisterPattern(PATTERN_LIGHT);
    } else {
        engine::LogWarning("[Haptic]: Unsupported platform");
    }
}

void Haptic::SetIsActive(bool value) {
    isActive = value;
    // Before Init there is no record, so the change lives in memory only.
    if (save) {
        save->IsActive = value;
        MarkSaveRequired();
    }
    if (VerboseLogging) engine::LogInfo(std::string("[Haptic]: Haptic state changed: ") + (value ? "Active" : "Disabled"));
    // Comes last, so listeners that read the state or the record see the new value.
    StateChanged.Invoke(value);
}

void Haptic::Play(float duration, float intensity) {
    if (!isActive || duration <= 0.0f) return;
    if (BaseHapticWrapper* wrapper = Wrapper()) wrapper->Play(duration, intensity);
}

void Haptic::Play(const std::string& patternID) {
    if (!isActive) return;
    if (BaseHapticWrapper* wrapper = Wrapper()) wrapper->Play(patternID);
}

// Ignores the on/off setting, so a pattern registered while haptics are off can play once they are
// switched on.
void Haptic::RegisterPattern(const HapticPattern& hapticPattern) {
    if (BaseHapticWrapper* wrapper = Wrapper()) wrapper->RegisterPattern(hapticPattern);
}

BaseHapticWrapper* Haptic::Wrapper() {
    // A separate flag is needed because null is a valid result: it stops an unsupported platform
    // from being probed on each call.
    if (!wrapperMade) {
        wrapperMade = true;
        WRAPPER = factory ? factory() : DefaultWrapper();
    }
    return WRAPPER.get();
}

// The first match wins: a Java bridge, then browser vibration, then a controller that opens.
std::unique_ptr<BaseHapticWrapper> Haptic::DefaultWrapper() {
    if (engine::JavaBridge* java = engine::JavaBridge::Current()) return std::make_unique<AndroidHapticWrapper>(*java);
    if (engine::BrowserVibration::Available()) return std::make_unique<BrowserHapticWrapper>();
    if (engine::ControllerRumble::Open()) return std::make_unique<DesktopHapticWrapper>();
    return nullptr;
}

void Haptic::SetWrapperFactory(WrapperFactory newFactory) {
    factory = std::move(newFactory);
    WRAPPER.reset();
    // Makes the next Wrapper call ask the new factory. The new back-end isn't initialized until
    // Init runs again.
    wrapperMade = false;
}

void Haptic::ResetForTests() {
    isActive = true;
    isInitialized = false;
    VerboseLogging = false;
    WRAPPER.reset();
    wrapperMade = false;
    factory = nullptr;
    // Lets go of the record, so later changes don't reach it until Init fetches one again.
    save = nullptr;
    StateChanged.Clear();
}

void HapticInitModule::CreateComponent() {
    // Set before Init so that verbose logging is already on while it runs.
    if (verboseLogging) Haptic::EnableVerboseLogging();
    Haptic::Init();
}

void HapticInitModule::Reflect(engine::Fields& f) { f("verboseLogging", verboseLogging); }

}  // namespace Kestova
