#pragma once
// The rows of the settings panel and the button that opens it.
//
// Every row derives from SettingsButtonBase: at creation it takes its rect
// and the button on its object, subscribes OnClick, then runs Init. Toggles
// read the state they show from its owner (the haptic facade, the audio
// player) each time they are enabled and follow its change events; they never
// change their picture themselves.
#include <string>
#include <vector>

#include "engine/audio/audio_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Kestova {

// A group of rows that counts as visible when one of its own direct children
// is active (none: hidden), so a heading over two hidden links takes no room.
class SettingsElementsGroup : public engine::Component {
public:
    bool IsVisible() const;
};

class SettingsButtonBase : public engine::Component {
public:
    engine::RectTransform* RectTransform() const { return rectTransform_.Get(); }
    engine::Button* Button() const { return button_.Get(); }

    virtual void Init() = 0;
    virtual void OnClick() = 0;

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::RectTransform> rectTransform_;
    engine::Ref<engine::Button> button_;
};

// A toggle drawn as a switch: a track in one of two sprites, a knob that
// slides to the track's right end when on and its left end when off, and an
// ON / OFF caption beside it. A change the player makes slides the knob; the
// state read when the panel opens puts it in place at once.
class SettingsToggleBase : public SettingsButtonBase {
public:
    static constexpr float kKnobSlide = 0.15f;  // seconds from one end to the other
    static inline const std::string ON_TEXT = "ON";
    static inline const std::string OFF_TEXT = "OFF";

    // Authored
    engine::Ref<engine::Image> imageRef;
    const engine::Texture* activeSprite = nullptr;
    const engine::Texture* disableSprite = nullptr;
    bool isActive = true;
    engine::Ref<engine::RectTransform> knobRef;  // may be empty; a child of the track, anchored at its centre
    engine::Ref<engine::Text> stateText;         // may be empty
    float knobTravel = 40.0f;                    // reference pixels from the track's centre to either resting place

    void Reflect(engine::Fields& f) override;

    // Where the knob rests for the shown state (reference pixels, x from the track's centre).
    float KnobTargetX() const { return isActive ? knobTravel : -knobTravel; }

protected:
    // animated: slide the knob (a change the player made); otherwise it jumps.
    void Redraw(bool animated);
    // True once for a state change that this toggle's own press made: that one slides; a change made
    // elsewhere (the panel stays alive while closed) puts the knob in place at once.
    bool TakeOwnPress();
    void OnDisabled() override;

    bool ownPress_ = false;  // set around the state change OnClick makes

private:
    engine::TweenCase knobSlide_;
};

class SettingsHapticToggleButton : public SettingsToggleBase {
public:
    void Init() override {}
    void OnClick() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::SubscriptionId subscription_ = 0;
};

class SettingsSoundToggleButton : public SettingsToggleBase {
public:
    // Authored
    bool universal = false;  // one switch for every audio type
    engine::AudioType type = engine::AudioType::Music;
    // Filled by Init when universal.
    std::vector<engine::AudioType> availableAudioTypes;

    void Init() override;
    void OnClick() override;
    void Reflect(engine::Fields& f) override;

    // The audio player's state: the type active, or (universal) every
    // available type active; no types at all counts as on.
    bool State() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::SubscriptionId subscription_ = 0;
};

// Opens its authored link in the device's browser (only http, https and
// mailto links open; the text never reaches a shell).
class SettingsLinkButton : public SettingsButtonBase {
public:
    std::string url;

    void Init() override {}
    void OnClick() override;
    void Reflect(engine::Fields& f) override { f("url", url); }
};

// The privacy-policy and terms-of-use links come from the monetization
// settings; without active settings or a link the row hides itself.
class SettingsPrivacyButton : public SettingsButtonBase {
public:
    std::string url;  // set by Init

    void Init() override;
    void OnClick() override;
};

class SettingsTermsButton : public SettingsButtonBase {
public:
    std::string url;  // set by Init

    void Init() override;
    void OnClick() override;
};

// The button on another screen that opens the settings panel.
class SettingsPanelButton : public engine::Component {
public:
    engine::Button* Button() const { return button_.Get(); }
    void OnClick();

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::Button> button_;
};

}  // namespace Kestova
