#pragma once
// The level complete screen, shown 0.5 s after the finish with the game
// screen already hidden. Timeline of a show (seconds, scaled time):
//   0      everything reset at once; the background fades in (0.3), the
//          caption and the coin counter pop in (0.5); the reward label pops
//          in and counts "+0" up to "+25" in whole numbers (0.3)
//   0.3    the label pulses to 1.1 and back (0.2 + 0.2, linear)
//   0.7    ten coins fly from the label into the counter; when the first one
//          arrives the reward is credited (once), the multiply button fades
//          in (0.4) and takes presses
//   +1.5   the no-thanks button fades in (0.4) and takes presses
// Either button leaves for the next level; the first press makes both inert,
// so one press starts exactly one level load.
//
// The end of the list: the first time the last level of the list is
// finished, the screen also shows ALL LEVELS DONE (once for good, kept under
// ALL_LEVELS_DONE_KEY); the next level is level 1's content again.
//
// The multiply button: no advertising service exists, so there is nothing to
// watch for a bigger reward. Rather than strand the player on a button that
// cannot deliver, it is captioned CONTINUE_TEXT and is a plain claim: the
// reward stays the 25 already credited and the next level starts.
#include <memory>
#include <string>

#include "engine/core/hash.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/simple_callback.h"
#include "game/economy/currency_ui_panel_simple.h"
#include "game/ui/ui_fade_animation.h"
#include "game/ui/ui_page.h"
#include "game/ui/ui_scale_animation.h"

namespace Kestova {

class UIComplete : public UIPage {
public:
    // The key of the coins' entry of the currency cloud.
    static inline const int COINS_HASH = engine::StringHash("Coins");
    const std::string NO_THANKS_TEXT = "NO, THANKS";
    const std::string CONTINUE_TEXT = "CONTINUE";
    // The saved flag (SimpleBoolSave) that the end of the list has been shown.
    static inline const std::string ALL_LEVELS_DONE_KEY = "all_levels_done";

    // Seconds and counts of the show sequence.
    static constexpr int kReward = 25;
    static constexpr int kCloudElements = 10;
    static constexpr float kCountUpDuration = 0.3f;
    static constexpr float kPulseLeg = 0.2f;
    static constexpr float kButtonFade = 0.4f;
    static constexpr float kNoThanksDelay = 1.5f;
    static constexpr float kHideReport = 0.25f;
    static constexpr float kAllLevelsDoneDelay = 0.4f;  // after the caption, so the two do not pop as one

    // Authored
    UIFadeAnimation backgroundFade;
    engine::Ref<CurrencyUIPanelSimple> coinsPanelUI;
    engine::Ref<engine::RectTransform> levelCompleteLabel;  // pops in with a UIScaleAnimation
    engine::Ref<engine::RectTransform> rewardLabel;         // pops in; the flying coins start here
    engine::Ref<engine::Text> rewardAmountText;
    engine::Ref<engine::Button> multiplyRewardButton;
    engine::Ref<engine::Text> multiplyRewardButtonText;  // may be empty
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::Text> noThanksButtonText;
    engine::Ref<engine::RectTransform> safeAreaRectTransform;  // may be empty
    // "LEVEL <n>" of the level just finished (the saved number has already moved on); may be empty.
    engine::Ref<engine::Text> levelNumberText;
    // "ALL LEVELS DONE", shown at the end of the list only; may be empty.
    engine::Ref<engine::RectTransform> allLevelsDoneLabel;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    // Back (Escape) does nothing here: the screen's own buttons decide where the game goes.
    bool OnBackButton() override { return true; }

    // Pops the reward label in and writes "+<amount>": at once (the amount as
    // a float prints, 25 gives "+25") or counting up from "+0" over duration
    // seconds in whole numbers. onComplted (may be empty) runs at the end.
    void ShowRewardLabel(float rewardAmounts, bool immediately, float duration, SimpleCallback onComplted);

    // Button actions.
    void MultiplyRewardButton();
    void NoThanksButton();
    void HomeButton();

    int CurrentReward() const { return currentReward; }
    // The pending appearance of the no-thanks button (inactive when none).
    const engine::TweenCase& NoThanksAppearTween() const { return noThanksAppearTween; }
    UIScaleAnimation* LevelCompleteLabelAnimation() const { return levelCompleteLabelAnimation_.get(); }
    UIScaleAnimation* RewardLabelAnimation() const { return rewardLabelAnimation_.get(); }
    UIScaleAnimation* CoinsPanelScalable() const { return coinsPanelScalable.get(); }
    const UIFadeAnimation& MultiplyRewardButtonFade() const { return multiplyRewardButtonFade; }
    const UIFadeAnimation& NoThanksButtonFade() const { return noThanksButtonFade; }
    // This showing is the end of the list: ALL LEVELS DONE is shown.
    bool ShowsAllLevelsDone() const { return showsAllLevelsDone_; }

    void Reflect(engine::Fields& f) override;

private:
    // The level just finished (the saved number has already moved on past it).
    static int FinishedLevelNumber();
    // Shows ALL LEVELS DONE when this is the first finish of the list's last level, and remembers it.
    void ShowEndOfList();
    void PulseRewardLabel();
    void SpawnCoins();
    void OnCoinsArrived();
    void ShowNoThanks();
    // True for the first press of a showing; it makes both buttons inert.
    bool TakePress();
    static void SetInteractable(const engine::Ref<engine::Button>& button, bool value);

    engine::TweenCase noThanksAppearTween;
    UIFadeAnimation multiplyRewardButtonFade;
    UIFadeAnimation noThanksButtonFade;
    std::unique_ptr<UIScaleAnimation> coinsPanelScalable;
    std::unique_ptr<UIScaleAnimation> levelCompleteLabelAnimation_;
    std::unique_ptr<UIScaleAnimation> rewardLabelAnimation_;
    std::unique_ptr<UIScaleAnimation> allLevelsDoneAnimation_;
    bool showsAllLevelsDone_ = false;
    engine::TweenCase countUp_;
    engine::TweenCase pulse_;
    int currentReward = kReward;
    bool pressed_ = false;
};

}  // namespace Kestova
