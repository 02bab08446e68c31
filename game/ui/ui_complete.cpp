/*
 * Runs the level complete screen as a chain of callbacks, where each step starts the next. Init
 * builds the animations and wires the buttons; PlayShowAnimation resets everything, then starts
 * the count-up, whose end triggers the pulse, then the coin flight, then the payout. Both buttons
 * become pressable only through OnCoinsArrived, so a break anywhere earlier in the chain leaves
 * the player without a way on. The two buttons share pressed_, which is cleared on each show and
 * set by the first press, and both hand over to GameController.
 */
#include "game/ui/ui_complete.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "game/core/simple_bool_save.h"
#include "game/flow/game_controller.h"
#include "game/ui/button_sound.h"
#include "game/ui/currency_cloud.h"
#include "game/ui/notch_save_area.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_level_number_text.h"

namespace Kestova {

namespace {
// Scale multipliers and seconds of the pop-ins.
constexpr float kPopScale = 1.1f;
constexpr float kPopDuration = 0.5f;
constexpr float kBackgroundFadeIn = 0.3f;
}  // namespace

// Lists only the authored fields; the scale animations and button fades are derived from them in
// Init.
void UIComplete::Reflect(engine::Fields& f) {
    f("backgroundFade", backgroundFade)("coinsPanelUI", coinsPanelUI)("levelCompleteLabel", levelCompleteLabel);
    f("rewardLabel", rewardLabel)("rewardAmountText", rewardAmountText)("multiplyRewardButton", multiplyRewardButton);
    f("multiplyRewardButtonText", multiplyRewardButtonText)("noThanksButton", noThanksButton);
    f("noThanksButtonText", noThanksButtonText)("safeAreaRectTransform", safeAreaRectTransform);
    f("levelNumberText", levelNumberText)("allLevelsDoneLabel", allLevelsDoneLabel);
}

void UIComplete::SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

void UIComplete::Init() {
    if (engine::Button* multiply = multiplyRewardButton.Get())
        multiply->onClick.Subscribe([this] { MultiplyRewardButton(); });
    else
        engine::LogWarning("[UIComplete] There is no multiply-reward button.");
    if (engine::Button* noThanks = noThanksButton.Get())
        noThanks->onClick.Subscribe([this] { NoThanksButton(); });
    else
        engine::LogWarning("[UIComplete] There is no no-thanks button; the screen could not be left.");

    CurrencyUIPanelSimple* panel = coinsPanelUI.Get();
    // The animations are created even when their target is missing, so later code can call them
    // without checking each one. The panel needs the explicit test because its transform is
    // reached through a dereference.
    coinsPanelScalable = std::make_unique<UIScaleAnimation>(panel ? &panel->transform() : nullptr);
    levelCompleteLabelAnimation_ = std::make_unique<UIScaleAnimation>(levelCompleteLabel.Get());
    rewardLabelAnimation_ = std::make_unique<UIScaleAnimation>(rewardLabel.Get());
    allLevelsDoneAnimation_ = std::make_unique<UIScaleAnimation>(allLevelsDoneLabel.Get());
    if (engine::Button* multiply = multiplyRewardButton.Get())
        multiplyRewardButtonFade = UIFadeAnimation::For(multiply->object());
    if (engine::Button* noThanks = noThanksButton.Get()) noThanksButtonFade = UIFadeAnimation::For(noThanks->object());
    if (panel) panel->Init();
    if (engine::RectTransform* rect = safeAreaRectTransform.Get()) NotchSaveArea::RegisterRectTransform(*rect);
}

void UIComplete::PlayShowAnimation() {
    // Init creates this animation unconditionally, so a null here means Init has not run. The page
    // still reports itself opened, so that listeners waiting for PageOpened are not left hanging.
    if (!rewardLabelAnimation_) {
        engine::LogError("[UIComplete] Shown before Init; nothing to animate.");
        UIController::OnPageOpened(this);
        return;
    }
    // Must be cleared on each show: a value left from the previous level would keep both buttons
    // inert.
    pressed_ = false;
    if (engine::Text* text = levelNumberText.Get())
        text->SetText(engine::Format(UILevelNumberText::LEVEL_LABEL, std::to_string(FinishedLevelNumber())));
    // The trailing true applies each hidden state at once, so leftovers of an earlier showing are
    // gone before the Show calls below start their pop-ins.
    rewardLabelAnimation_->Hide(kPopScale, kPopDuration, 0.0f, true);
    multiplyRewardButtonFade.Hide(kButtonFade, 0.0f, true);
    SetInteractable(multiplyRewardButton, false);
    noThanksButtonFade.Hide(kButtonFade, 0.0f, true);
    SetInteractable(noThanksButton, false);
    coinsPanelScalable->Hide(kPopScale, kPopDuration, 0.0f, true);

    if (engine::Text* caption = noThanksButtonText.Get()) caption->SetText(NO_THANKS_TEXT);
    // Nothing to watch for a bigger reward: the button continues (see the header).
    if (engine::Text* caption = multiplyRewardButtonText.Get()) caption->SetText(CONTINUE_TEXT);
    if (CurrencyUIPanelSimple* panel = coinsPanelUI.Get()) panel->Redraw();

    // The page counts as opened when this fade ends, while the reward sequence is still running; a
    // PageOpened listener can't assume the coins have been paid.
    backgroundFade.Show(kBackgroundFadeIn, 0.0f, false, [this] { UIController::OnPageOpened(this); });
    levelCompleteLabelAnimation_->Show(kPopScale, kPopDuration, 0.0f);
    coinsPanelScalable->Show(kPopScale, kPopDuration, 0.0f);
    ShowEndOfList();

    // Set before the count-up starts, because OnCoinsArrived later pays this same field: the
    // number shown and the number credited stay equal.
    currentReward = kReward;
    ShowRewardLabel(static_cast<float>(currentReward), false, kCountUpDuration, [this] { PulseRewardLabel(); });
}

// With 8 as the current level the finished one is 7. The lower bound keeps a current level of 1
// from giving 0, which would also pass the modulo test in ShowEndOfList.
int UIComplete::FinishedLevelNumber() { return std::max(GameController::CurrentLevelNumber() - 1, 1); }

void UIComplete::ShowEndOfList() {
    const LevelDatabase* levels = GameController::LevelDatabase();
    // A missing database counts as an empty list, and the count > 0 test then stops the modulo
    // below from dividing by zero. With 30 levels, finishing 30 or 60 gives remainder 0 and
    // qualifies, while 31 gives 1.
    const int count = levels ? levels->LevelsAmount() : 0;
    const int finished = FinishedLevelNumber();
    SimpleBoolSave* shown = GetSave<SimpleBoolSave>(ALL_LEVELS_DONE_KEY);
    // The last level of the list, on any round: a player who skipped it the first time sees it at the next.
    showsAllLevelsDone_ = shown && !shown->Value() && count > 0 && finished % count == 0;
    // The flag is set before the label is looked at, so the event is used up even on a layout that
    // has no label.
    if (showsAllLevelsDone_) {
        shown->SetValue(true);
        MarkSaveRequired();
        engine::LogInfo(engine::Format("[UIComplete] Level {0} ends the list: all levels done.", finished));
    }
    if (!allLevelsDoneLabel) return;
    // Runs on ordinary finishes too, switching off a label left active by an earlier showing.
    allLevelsDoneLabel->object().SetActive(showsAllLevelsDone_);
    if (!showsAllLevelsDone_ || !allLevelsDoneAnimation_) return;
    allLevelsDoneAnimation_->Hide(kPopScale, kPopDuration, 0.0f, true);
    allLevelsDoneAnimation_->Show(kPopScale, kPopDuration, kAllLevelsDoneDelay);
}

void UIComplete::ShowRewardLabel(float rewardAmounts, bool immediately, float duration, SimpleCallback onComplted) {
    // In the immediate case onComplted runs before this method returns; otherwise it runs from the
    // tween's completion.
    rewardLabelAnimation_->Show(kPopScale, kPopDuration, 0.0f, immediately);
    engine::Text* text = rewardAmountText.Get();
    if (immediately) {
        if (text) text->SetText(engine::Format("+{0}", rewardAmounts));
        if (onComplted) onComplted();
        return;
    }
    if (text) text->SetText("+0");
    engine::Ref<engine::Text> label = text;
    countUp_ = engine::Tween::Float(0.0f, rewardAmounts, duration,
                                    [label](float value) {
                                        // The lambda holds its own reference and tests it on each
                                        // step, as the text may be destroyed while the tween runs.
                                        // Truncation means 12.9 shows "+12", so the full amount
                                        // appears only when the value reaches it.
                                        if (label)
                                            label->SetText("+" + std::to_string(static_cast<int>(std::trunc(value))));
                                    })
                   .SetTarget(object());
    if (onComplted) countUp_.OnComplete(std::move(onComplted));
}

void UIComplete::PulseRewardLabel() {
    engine::RectTransform* label = rewardLabel.Get();
    // Without a label there is nothing to pulse, but the chain must go on: stopping here would
    // skip the payout and leave both buttons hidden.
    if (!label) {
        SpawnCoins();
        return;
    }
    pulse_ = engine::Tween::PushScale(*label, kPopScale, 1.0f, kPulseLeg, kPulseLeg, engine::Ease::Linear,
                                      engine::Ease::Linear, false)
                 .OnComplete([this] { SpawnCoins(); });
}

void UIComplete::SpawnCoins() {
    CurrencyUIPanelSimple* panel = coinsPanelUI.Get();
    // The icons live outside the page: the callback must not outlive it.
    engine::Ref<UIComplete> self(this);
    CurrencyCloud::SpawnCurrency(COINS_HASH, rewardLabel.Get(), panel ? panel->RectTransform() : nullptr,
                                 kCloudElements, "", [self] {
                                     if (self) self->OnCoinsArrived();
                                 });
}

void UIComplete::OnCoinsArrived() {
    // Settles the reward the finish saved as owed, in the same change.
    GameController::PayLevelReward(currentReward);
    multiplyRewardButtonFade.Show(kButtonFade, 0.0f);
    // A press that came first (it cannot while the page shows, but a hide
    // does not cancel this step) keeps the buttons inert.
    SetInteractable(multiplyRewardButton, !pressed_);
    // The delay counts from the payout, not from the start of the show. The handle is kept so that
    // MultiplyRewardButton can cancel it.
    noThanksAppearTween = engine::Tween::DelayedCall(kNoThanksDelay, [this] { ShowNoThanks(); }).SetTarget(object());
}

void UIComplete::ShowNoThanks() {
    noThanksButtonFade.Show(kButtonFade, 0.0f);
    SetInteractable(noThanksButton, !pressed_);
}

bool UIComplete::TakePress() {
    // The flag, not the buttons' interactable state, decides: a second press in the same frame, or
    // a direct call to a handler, is turned away here.
    if (pressed_) return false;
    pressed_ = true;
    SetInteractable(noThanksButton, false);
    SetInteractable(multiplyRewardButton, false);
    return true;
}

void UIComplete::MultiplyRewardButton() {
    if (!TakePress()) return;
    PlayButtonSound();
    // Stops the no-thanks button from fading in on a screen that is already being left.
    // NoThanksButton has no such step, since its button becomes pressable only after this tween
    // has fired.
    if (noThanksAppearTween.IsActive()) noThanksAppearTween.Kill();
    GameController::OnLevelCompleteClosed();
}

void UIComplete::NoThanksButton() {
    if (!TakePress()) return;
    PlayButtonSound();
    GameController::OnLevelCompleteClosed();
}

// Only plays the sound; it does not take the press, so the other two buttons stay usable.
void UIComplete::HomeButton() { PlayButtonSound(); }

void UIComplete::PlayHideAnimation() {
    // The fade lasts exactly as long as the delay before the closed report below, because
    // OnPageClosed switches the canvas off and would cut a longer fade short.
    backgroundFade.Hide(kHideReport, 0.0f);
    // Tested because a show before Init still lets the page be displayed, and so hidden, without
    // this animation.
    if (coinsPanelScalable) coinsPanelScalable->Hide(kPopScale, kPopDuration, 0.0f);
    // Not kept: a show that follows does not cancel the report.
    engine::Tween::DelayedCall(kHideReport, [this] { UIController::OnPageClosed(this); }).SetTarget(object());
}

}  // namespace Kestova
