/*
 * Connects the settings rows to the haptic, audio, link and page calls behind them. At creation a
 * row finds its button, subscribes the press and runs Init, where the privacy and terms rows fetch
 * their links. A toggle reads its state and subscribes to change events when enabled, and
 * unsubscribes when disabled. A press on a toggle writes the new state to its owner and saves, and
 * the owner's event leads back to Redraw.
 */
#include "game/ui/settings_buttons.h"

#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/ads_manager.h"
#include "engine/ui/screen.h"
#include "game/core/haptic.h"
#include "game/core/save_object.h"
#include "game/ui/button_sound.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_settings.h"

namespace Kestova {

namespace {

// Opens the link and plays the button sound; an empty link does neither.
void OpenLink(const std::string& url) {
    if (url.empty()) return;
    engine::OpenURL(url);
    PlayButtonSound();
}

// The monetization settings' link, or empty when they are not active.
std::string MonetizationLink(const std::string& (engine::MonetizationSettings::*link)() const) {
    // link points to a getter of the settings, so one function serves both the privacy and the
    // terms row. The text is returned as a copy.
    const engine::MonetizationSettings* settings = engine::AdsManager::Settings();
    if (!settings || !settings->IsModuleActive()) return {};
    return (settings->*link)();
}

}  // namespace

bool SettingsElementsGroup::IsVisible() const {
    // Looks one level down: an active child counts even when everything beneath it is hidden.
    for (const engine::Transform* child : transform().children())
        if (child->object().activeSelf()) return true;
    return false;
}

// ---- SettingsButtonBase ----------------------------------------------------------

void SettingsButtonBase::OnCreated() {
    // The cast gives null on an object with a plain transform, so RectTransform() can return null.
    rectTransform_ = dynamic_cast<engine::RectTransform*>(&transform());
    button_ = object().GetComponent<engine::Button>();
    if (engine::Button* button = button_.Get())
        button->onClick.Subscribe([this] { OnClick(); });
    else
        engine::LogWarning("[Settings] " + object().name() + " has no button; it cannot be pressed.");
    // Runs last, so a derived Init can already use Button() and RectTransform(). It also runs when
    // no button was found, so Button() may be null there.
    Init();
}

void SettingsToggleBase::Reflect(engine::Fields& f) {
    f("imageRef", imageRef)("activeSprite", activeSprite)("disableSprite", disableSprite)("isActive", isActive);
}

void SettingsToggleBase::Redraw() {
    // Draws from isActive, so callers set that first. Without an image the state is still tracked,
    // just not shown.
    if (engine::Image* image = imageRef.Get()) image->SetSprite(isActive ? activeSprite : disableSprite);
}

// ---- haptics ---------------------------------------------------------------------

void SettingsHapticToggleButton::OnEnabled() {
    // The state may have changed while the toggle was disabled and heard no events, so it is read
    // afresh before subscribing.
    isActive = Haptic::IsActive();
    Redraw();
    subscription_ = Haptic::StateChanged.Subscribe([this](bool value) {
        isActive = value;
        Redraw();
    });
}

void SettingsHapticToggleButton::OnDisabled() {
    Haptic::StateChanged.Unsubscribe(subscription_);
    subscription_ = 0;
}

void SettingsHapticToggleButton::OnClick() {
    // isActive is not flipped here; the StateChanged handler sets it from the value the facade
    // reports.
    Haptic::SetIsActive(!isActive);
    SaveNow();  // a setting is written at once
    PlayButtonSound();
}

// ---- sound -----------------------------------------------------------------------

void SettingsSoundToggleButton::Reflect(engine::Fields& f) {
    SettingsToggleBase::Reflect(f);
    // "type" names the component kind in authored files.
    f("universal", universal)("audioType", type);
}

void SettingsSoundToggleButton::Init() {
    if (!universal) return;
    // Cleared first so that running Init again does not list the types twice.
    availableAudioTypes.clear();
    // The types come from the enum's name table, so a type added there joins the universal switch
    // without a change here.
    for (const auto& [value, name] : engine::EnumNames<engine::AudioType>::values) availableAudioTypes.push_back(value);
}

bool SettingsSoundToggleButton::State() const {
    if (!universal) return engine::AudioController::IsAudioTypeActive(type);
    // One inactive type is enough to show the universal switch as off. With one type on and
    // another off, State() is false, so the next press sets isActive to true and brings every
    // listed type to volume 1.
    for (engine::AudioType t : availableAudioTypes)
        if (!engine::AudioController::IsAudioTypeActive(t)) return false;
    return true;
}

void SettingsSoundToggleButton::OnEnabled() {
    isActive = State();
    Redraw();
    subscription_ = engine::AudioController::OnVolumeChanged.Subscribe([this](engine::AudioType changed, float) {
        // A single-type toggle ignores the other types; a universal one must react to each, since
        // any of them can change the combined state.
        if (!universal && changed != type) return;
        // Asks State() again instead of using the event's volume, because one type's volume says
        // nothing about the others.
        isActive = State();
        Redraw();
    });
}

void SettingsSoundToggleButton::OnDisabled() {
    engine::AudioController::OnVolumeChanged.Unsubscribe(subscription_);
    subscription_ = 0;
}

void SettingsSoundToggleButton::OnClick() {
    isActive = !isActive;
    // Fixed before the loop below: the volume handler can rewrite isActive while only some of the
    // types have been set, and the remaining ones must still get the same volume.
    const float volume = isActive ? 1.0f : 0.0f;
    if (universal)
        for (engine::AudioType t : availableAudioTypes) engine::AudioController::SetVolume(t, volume);
    else
        engine::AudioController::SetVolume(type, volume);
    SaveNow();  // a setting is written at once
    PlayButtonSound();
}

// ---- links -----------------------------------------------------------------------

void SettingsLinkButton::OnClick() {
    // A broken authored link is refused and logged by OpenURL; the press still sounds.
    engine::OpenURL(url);
    PlayButtonSound();
}

void SettingsPrivacyButton::Init() {
    url = MonetizationLink(&engine::MonetizationSettings::PrivacyLink);
    // The row switches itself off, and nothing in this class switches it on again.
    if (url.empty()) object().SetActive(false);
}

void SettingsPrivacyButton::OnClick() { OpenLink(url); }

void SettingsTermsButton::Init() {
    url = MonetizationLink(&engine::MonetizationSettings::TermsOfUseLink);
    if (url.empty()) object().SetActive(false);
}

void SettingsTermsButton::OnClick() { OpenLink(url); }

// ---- the opening button ----------------------------------------------------------

void SettingsPanelButton::OnCreated() {
    // Does its own wiring because it is a plain Component, not a SettingsButtonBase; a missing
    // button is passed over without a warning.
    button_ = object().GetComponent<engine::Button>();
    if (engine::Button* button = button_.Get()) button->onClick.Subscribe([this] { OnClick(); });
}

void SettingsPanelButton::OnClick() {
    UIController::ShowPage<UISettings>();
    PlayButtonSound();
}

}  // namespace Kestova
