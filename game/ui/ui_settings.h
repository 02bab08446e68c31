#pragma once
// The settings panel: slides up from below over a dimmed background with a
// column of setting buttons (haptics, music and sound toggles, links). The
// panel stores nothing; the toggles talk to the haptic facade and the audio
// player, which keep and save the states.
//
// Timeline (seconds, scaled time): a show fits the panel to its visible
// rows, slides it from (0, -2000) to (0, 0) in 0.3 (SineOut) and fades the
// background's alpha 0 -> 0.3 in 0.3, reporting opened when the fade ends; a
// hide slides back (SineIn) and fades to 0, reporting closed at the end.
// The close button closes with the button sound; a press on the background
// closes silently.
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "game/core/simple_callback.h"
#include "game/ui/ui_page.h"

namespace Kestova {

class UISettings : public UIPage {
public:
    static constexpr float kSlideDuration = 0.3f;      // seconds
    static constexpr float kHiddenPanelY = -2000.0f;   // reference pixels, below any screen
    static constexpr float kBackgroundAlpha = 0.3f;

    // Authored
    engine::Ref<engine::Image> backgroundImage;  // full screen; also the tap-to-close area
    engine::Ref<engine::RectTransform> panelRectTransform;
    engine::Ref<engine::RectTransform> contentRectTransform;
    engine::Ref<engine::Button> closeButton;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

    // The phone's back button closes the panel like a press on the background: silently.
    bool OnBackButton() override;

    void OnCloseButtonClicked();
    void OnBackgroundClicked(engine::PointerEventData& data);

    // Panel height = |content height| + the heights of the counted rows (a
    // row with a SettingsElementsGroup counts when the group is visible, any
    // other when it is active); counted rows are stacked from the column's top
    // (rows are anchored at the top edge, pivot y 1).
    void RecalculatePanelSize();

    void Reflect(engine::Fields& f) override;

private:
    void Slide(float toY, engine::Ease ease);
    void Fade(float to, SimpleCallback onCompleted);

    engine::TweenCase slideCase_;
    engine::TweenCase fadeCase_;
};

}  // namespace Kestova
