#include "game/ui/settings_buttons.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/ads_manager.h"
#include "engine/tween/tween.h"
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
    const engine::MonetizationSettings* settings = engine::AdsManager::Settings();
    if (!settings || !settings->IsModuleActive()) return {};
    return (settings->*link)();
}

}  // namespace

bool SettingsElementsGroup::IsVisible() const {
    for (const engine::Transform* child : transform().children())
        if (child->object().activeSelf()) return true;
    return false;
}

// ---- SettingsButtonBase ----------------------------------------------------------

void SettingsButtonBase::OnCreated() {
    rectTransform_ = dynamic_cast<engine::RectTransform*>(&transform());
    button_ = object().GetComponent<engine::Button>();
    if (engine::Button* button = button_.Get())
        button->onClick.Subscribe([this] { OnClick(); });
    else
        engine::LogWarning("[Settings] " + object().name() + " has no button; it cannot be pressed.");
    Init();
}

void SettingsToggleBase::Reflect(engine::Fields& f) {
    f("imageRef", imageRef)("activeSprite", activeSprite)("disableSprite", disableSprite)("isActive", isActive);
    f("knobRef", knobRef)("stateText", stateText)("knobTravel", knobTravel, 0.0f, 1000.0f);
}

void SettingsToggleBase::Redraw(bool animated) {
    if (engine::Image* image = imageRef.Get()) image->SetSprite(isActive ? activeSprite : disableSprite);
    if (engine::Text* caption = stateText.Get()) caption->SetText(isActive ? ON_TEXT : OFF_TEXT);
    engine::RectTransform* knob = knobRef.Get();
    if (!knob) return;
    knobSlide_.Kill();
    const glm::vec2 from = knob->anchoredPosition();
    const glm::vec2 to(KnobTargetX(), from.y);
    if (!animated) {
        knob->SetAnchoredPosition(to);
        return;
    }
    engine::Ref<engine::RectTransform> target = knob;
    // A slide from where the knob is: a second tap mid-slide turns it back from there.
    const float seconds = kKnobSlide * std::abs(to.x - from.x) / std::max(2.0f * knobTravel, 1.0f);
    knobSlide_ = engine::Tween::AnchoredPosition(&knob->object(), from, to, seconds,
                                                 [target](const glm::vec2& p) {
                                                     if (target) target->SetAnchoredPosition(p);
                                                 })
                     .SetEase(engine::Ease::SineOut);
}

bool SettingsToggleBase::TakeOwnPress() {
    const bool own = ownPress_;
    ownPress_ = false;
    return own;
}

void SettingsToggleBase::OnDisabled() {
    // A panel closed mid-slide opens with the knob in place (OnEnabled redraws at once).
    knobSlide_.Kill();
}

// ---- haptics ---------------------------------------------------------------------

void SettingsHapticToggleButton::OnEnabled() {
    isActive = Haptic::IsActive();
    Redraw(false);
    subscription_ = Haptic::StateChanged.Subscribe([this](bool value) {
        isActive = value;
        Redraw(TakeOwnPress());
    });
}

void SettingsHapticToggleButton::OnDisabled() {
    SettingsToggleBase::OnDisabled();
    Haptic::StateChanged.Unsubscribe(subscription_);
    subscription_ = 0;
}

void SettingsHapticToggleButton::OnClick() {
    ownPress_ = true;
    Haptic::SetIsActive(!isActive);
    ownPress_ = false;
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
    availableAudioTypes.clear();
    for (const auto& [value, name] : engine::EnumNames<engine::AudioType>::values) availableAudioTypes.push_back(value);
}

bool SettingsSoundToggleButton::State() const {
    if (!universal) return engine::AudioController::IsAudioTypeActive(type);
    for (engine::AudioType t : availableAudioTypes)
        if (!engine::AudioController::IsAudioTypeActive(t)) return false;
    return true;
}

void SettingsSoundToggleButton::OnEnabled() {
    isActive = State();
    Redraw(false);
    subscription_ = engine::AudioController::OnVolumeChanged.Subscribe([this](engine::AudioType changed, float) {
        if (!universal && changed != type) return;
        isActive = State();
        Redraw(TakeOwnPress());
    });
}

void SettingsSoundToggleButton::OnDisabled() {
    SettingsToggleBase::OnDisabled();
    engine::AudioController::OnVolumeChanged.Unsubscribe(subscription_);
    subscription_ = 0;
}

void SettingsSoundToggleButton::OnClick() {
    isActive = !isActive;
    const float volume = isActive ? 1.0f : 0.0f;
    ownPress_ = true;
    if (universal)
        for (engine::AudioType t : availableAudioTypes) engine::AudioController::SetVolume(t, volume);
    else
        engine::AudioController::SetVolume(type, volume);
    ownPress_ = false;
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
    button_ = object().GetComponent<engine::Button>();
    if (engine::Button* button = button_.Get()) button->onClick.Subscribe([this] { OnClick(); });
}

void SettingsPanelButton::OnClick() {
    UIController::ShowPage<UISettings>();
    PlayButtonSound();
}

}  // namespace Kestova
