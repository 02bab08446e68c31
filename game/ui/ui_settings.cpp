/*
 * Fits the settings panel to its visible rows and runs two animations side by side, a slide of the
 * panel and a fade of the background. The fade carries the callback that reports the page opened
 * or closed to the UIController; the slide reports nothing. The close button, a press on the
 * background and the back button all close through UIController::HidePage, which leads back to the
 * hide animation here.
 */
#include "game/ui/ui_settings.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "game/ui/button_sound.h"
#include "game/ui/settings_buttons.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_extensions.h"

namespace Kestova {

void UISettings::Reflect(engine::Fields& f) {
    f("backgroundImage", backgroundImage)("panelRectTransform", panelRectTransform);
    f("contentRectTransform", contentRectTransform)("closeButton", closeButton);
}

void UISettings::Init() {
    if (engine::Button* button = closeButton.Get()) button->onClick.Subscribe([this] { OnCloseButtonClicked(); });
    // Bound to the press itself, so the panel starts to close on pointer down and does not wait
    // for the release.
    if (engine::Image* background = backgroundImage.Get())
        UIExtensions::AddEvent(*background, engine::EventTriggerType::PointerDown,
                               [this](engine::PointerEventData& data) { OnBackgroundClicked(data); });
}

// Example: a content size delta of -200 and two counted rows of 120 put the rows at y 0 and -120
// and make the panel 200 + 240 = 440 high. Without a content or panel rect nothing changes.
void UISettings::RecalculatePanelSize() {
    engine::RectTransform* content = contentRectTransform.Get();
    engine::RectTransform* panel = panelRectTransform.Get();
    if (!content || !panel) return;
    // A size delta can be negative, so its magnitude is what adds to the height.
    float height = std::abs(content->sizeDelta().y);
    float rowsHeight = 0.0f;
    for (engine::Transform* child : content->children()) {
        auto* row = dynamic_cast<engine::RectTransform*>(child);
        if (!row) continue;
        const SettingsElementsGroup* group = row->object().GetComponent<SettingsElementsGroup>();
        bool counted = group ? group->IsVisible() : row->object().activeSelf();
        if (!counted) continue;
        // Counted rows stack from the top of the column, so a hidden row leaves no gap.
        row->SetAnchoredPosition({row->anchoredPosition().x, -rowsHeight});
        rowsHeight += row->sizeDelta().y;
    }
    height += rowsHeight;
    panel->SetSizeDelta({panel->sizeDelta().x, height});
}

// Starts from the panel's current place, so a hide during a show turns back from where the panel
// is. The target x is 0, and any slide still running is killed first so that two never move the
// panel at once.
void UISettings::Slide(float toY, engine::Ease ease) {
    engine::RectTransform* panel = panelRectTransform.Get();
    if (!panel) return;
    slideCase_.Kill();
    engine::Ref<engine::RectTransform> target = panel;
    slideCase_ = engine::Tween::AnchoredPosition(&panel->object(), panel->anchoredPosition(), glm::vec2(0.0f, toY),
                                                 kSlideDuration,
                                                 [target](const glm::vec2& p) {
                                                     if (target) target->SetAnchoredPosition(p);
                                                 })
                     .SetEase(ease);
}

void UISettings::Fade(float to, SimpleCallback onCompleted) {
    fadeCase_.Kill();
    engine::Image* background = backgroundImage.Get();
    // With no background there is nothing to wait for, so the callback runs at once and the page
    // still reports opened or closed. It is called without a test, so callers must pass one.
    if (!background) {
        onCompleted();
        return;
    }
    engine::Ref<engine::Image> target = background;
    fadeCase_ = engine::Tween::Alpha(&background->object(), background->color.a, to, kSlideDuration,
                                     [target](float a) {
                                         if (target) target->color.a = a;
                                     })
                    .OnComplete(std::move(onCompleted));
}

void UISettings::PlayShowAnimation() {
    // Done on each show, because rows may have been switched on or off since the last one.
    RecalculatePanelSize();
    // Slide and Fade both begin at the current values, so the panel is put below the screen here
    // and the alpha set to 0 further down before each starts.
    if (engine::RectTransform* panel = panelRectTransform.Get()) panel->SetAnchoredPosition({0.0f, kHiddenPanelY});
    Slide(0.0f, engine::Ease::SineOut);
    if (engine::Image* background = backgroundImage.Get()) background->color.a = 0.0f;
    Fade(kBackgroundAlpha, [this] { UIController::OnPageOpened(this); });
}

// Sets no starting values, so a hide that cuts a show short goes on from the position and alpha
// reached so far.
void UISettings::PlayHideAnimation() {
    Slide(kHiddenPanelY, engine::Ease::SineIn);
    Fade(0.0f, [this] { UIController::OnPageClosed(this); });
}

void UISettings::OnCloseButtonClicked() {
    PlayButtonSound();
    UIController::HidePage<UISettings>();
}

void UISettings::OnBackgroundClicked(engine::PointerEventData&) { UIController::HidePage<UISettings>(); }

bool UISettings::OnBackButton() {
    UIController::HidePage<UISettings>();
    return true;
}

}  // namespace Kestova
