#pragma once
// The game over screen, shown when the vehicle touches the floor. Timeline
// of a show (seconds, scaled time unless said otherwise):
//   0      the caption and the continue button jump to scale 0, the no-thanks
//          button and its text are switched off, the background fades in (0.3)
//   0.24   the caption pops in (0.5); the continue button pops in and, from
//          the same frame on the same transform, pulses 1 <-> 1.05 (0.9 s a
//          leg, unscaled time) until the page has finished hiding; the page
//          reports opened
//   0.24 + noThanksDelay   the no-thanks button and its text come on
// Continue skips the lost level, no-thanks replays it; both go straight back
// to the game screen over the new level while this page fades out (0.3).
// The first press of a showing wins: one press starts exactly one level load.
#include <memory>

#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_fade_animation.h"
#include "game/ui/ui_page.h"
#include "game/ui/ui_scale_animation.h"

namespace Kestova {

class UIGameOver : public UIPage {
public:
    // Seconds of the show and hide sequences.
    static constexpr float kBackgroundFadeIn = 0.3f;
    static constexpr float kPopInDelay = 0.24f;
    static constexpr float kPulseLeg = 0.9f;
    static constexpr float kHideDuration = 0.3f;

    // Authored
    UIFadeAnimation backgroundFade;
    engine::Ref<engine::RectTransform> levelFailed;  // the caption; pops in with a UIScaleAnimation
    engine::Ref<engine::Button> continueButton;
    float noThanksDelay = 1.0f;  // seconds from the caption's appearance to the no-thanks button's
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::Text> noThanksText;  // shown and hidden with the no-thanks button
    engine::Ref<engine::RectTransform> safeAreaRectTransform;  // may be empty

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    // Back (Escape) does nothing here: the screen's own buttons decide where the game goes.
    bool OnBackButton() override { return true; }

    // Switches the no-thanks button and then its text on, at once or after
    // delayToShow seconds (a delayed call that a hide does not cancel).
    void ShowNoThanksButton(float delayToShow, bool immediately);
    void HideNoThanksButton();

    // Button actions.
    void ContinueButton();
    void NoThanksButton();

    // The continue button's endless pulse (inactive when none).
    const engine::TweenCase& ContinuePingPongCase() const { return continuePingPongCase; }
    UIScaleAnimation* LevelFailedAnimation() const { return levelFailedAnimation_.get(); }
    UIScaleAnimation* ContinueButtonScalable() const { return continueButtonScalable.get(); }

    void Reflect(engine::Fields& f) override;

private:
    void PopIn();
    // True for the first press of a showing.
    bool TakePress();

    engine::TweenCase continuePingPongCase;
    std::unique_ptr<UIScaleAnimation> continueButtonScalable;
    std::unique_ptr<UIScaleAnimation> levelFailedAnimation_;
    bool pressed_ = false;
};

}  // namespace Kestova
