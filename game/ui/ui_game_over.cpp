/*
 * Plays the game over screen's entrance and exit and turns its two buttons into level requests.
 * Init must come first, because it creates the scale animations that the show sequence uses.
 * PlayShowAnimation resets everything to its hidden state and schedules PopIn, which starts the
 * visible animations, schedules the no-thanks button and reports the page opened. Both button
 * actions pass through TakePress, request a level, then hide this page and show UIGame; the closed
 * report follows when the fade-out time is over.
 */
#include "game/ui/ui_game_over.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "game/flow/game_controller.h"
#include "game/ui/button_sound.h"
#include "game/ui/notch_save_area.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"

namespace Kestova {

namespace {
constexpr float kCaptionScale = 1.1f;
constexpr float kContinueScale = 1.05f;
constexpr float kPopDuration = 0.5f;

void SetActive(engine::Component* component, bool active) {
    if (component) component->object().SetActive(active);
}
}  // namespace

void UIGameOver::Reflect(engine::Fields& f) {
    f("backgroundFade", backgroundFade)("levelFailed", levelFailed)("continueButton", continueButton);
    f("noThanksDelay", noThanksDelay)("noThanksButton", noThanksButton)("noThanksText", noThanksText);
    f("safeAreaRectTransform", safeAreaRectTransform);
}

void UIGameOver::Init() {
    if (engine::Button* button = continueButton.Get())
        button->onClick.Subscribe([this] { ContinueButton(); });
    else
        engine::LogWarning("[UIGameOver] There is no continue button.");
    if (engine::Button* button = noThanksButton.Get())
        button->onClick.Subscribe([this] { NoThanksButton(); });
    else
        engine::LogWarning("[UIGameOver] There is no no-thanks button.");
    engine::Button* button = continueButton.Get();
    // Without a continue button the animation is still created, around a null transform, so later
    // calls through the pointer have an object to reach.
    continueButtonScalable = std::make_unique<UIScaleAnimation>(button ? &button->transform() : nullptr);
    levelFailedAnimation_ = std::make_unique<UIScaleAnimation>(levelFailed.Get());
    if (engine::RectTransform* rect = safeAreaRectTransform.Get()) NotchSaveArea::RegisterRectTransform(*rect);
}

void UIGameOver::PlayShowAnimation() {
    // Init creates this animation after continueButtonScalable, so testing this one covers both.
    // Opened is reported even on this path.
    if (!levelFailedAnimation_) {
        engine::LogError("[UIGameOver] Shown before Init; nothing to animate.");
        UIController::OnPageOpened(this);
        return;
    }
    // Arms the buttons again; without this, a second showing would ignore both of them.
    pressed_ = false;
    levelFailedAnimation_->Hide(kCaptionScale, kPopDuration, 0.0f, true);
    continueButtonScalable->Hide(kCaptionScale, kPopDuration, 0.0f, true);
    HideNoThanksButton();
    backgroundFade.Show(kBackgroundFadeIn, 0.0f);
    engine::Tween::DelayedCall(kPopInDelay, [this] { PopIn(); }).SetTarget(object());
}

void UIGameOver::PopIn() {
    levelFailedAnimation_->Show(kCaptionScale, kPopDuration, 0.0f);
    // The delay counts from the pop-in, not from the start of the show: with the default of 1
    // second the button appears 1.24 seconds after PlayShowAnimation.
    ShowNoThanksButton(noThanksDelay, false);
    continueButtonScalable->Show(kContinueScale, kPopDuration, 0.0f);
    // Started in the same frame on the same transform as the pop-in above;
    // a pulse left from an earlier showing would double up, so it goes first.
    continuePingPongCase.Kill();
    if (engine::Button* button = continueButton.Get())
        continuePingPongCase = engine::Tween::PingPongScale(button->transform(), 1.0f, kContinueScale, kPulseLeg,
                                                            engine::Ease::QuadIn, engine::Ease::QuadOut, true);
    UIController::OnPageOpened(this);
}

void UIGameOver::ShowNoThanksButton(float delayToShow, bool immediately) {
    auto show = [this] {
        SetActive(noThanksButton.Get(), true);
        SetActive(noThanksText.Get(), true);
    };
    if (immediately) {
        show();
        return;
    }
    engine::Tween::DelayedCall(delayToShow, show).SetTarget(object());
}

void UIGameOver::HideNoThanksButton() {
    SetActive(noThanksButton.Get(), false);
    SetActive(noThanksText.Get(), false);
}

// Both buttons share this one flag, so pressing no-thanks while the page fades out after continue
// does not start a second load. Callers test it before playing the sound, which keeps the ignored
// press silent.
bool UIGameOver::TakePress() {
    if (pressed_) return false;
    pressed_ = true;
    return true;
}

void UIGameOver::ContinueButton() {
    if (!TakePress()) return;
    PlayButtonSound();
    GameController::SkipLevel();
    UIController::HidePage<UIGameOver>();
    UIController::ShowPage<UIGame>();
}

void UIGameOver::NoThanksButton() {
    if (!TakePress()) return;
    PlayButtonSound();
    GameController::ReplayCurrentLevel();
    UIController::HidePage<UIGameOver>();
    UIController::ShowPage<UIGame>();
}

void UIGameOver::PlayHideAnimation() {
    backgroundFade.Hide(kHideDuration, 0.0f);
    // Waits as long as the background fade takes. The pulse keeps running until then, so the
    // button does not freeze while the page is still visible, and closed is reported last.
    engine::Tween::DelayedCall(kHideDuration, [this] {
        if (continuePingPongCase.IsActive()) continuePingPongCase.Kill();
        UIController::OnPageClosed(this);
    }).SetTarget(object());
}

}  // namespace Kestova
