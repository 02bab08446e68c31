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
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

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

// A toggle whose picture is one of two sprites.
class SettingsToggleBase : public SettingsButtonBase {
public:
    // Authored
    engine::Ref<engine::Image> imageRef;
    const engine::Texture* activeSprite = nullptr;
    const engine::Texture* disableSprite = nullptr;
    bool isActive = true;

    void Reflect(engine::Fields& f) override;

protected:
    void Redraw();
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
