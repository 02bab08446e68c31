// The level complete screen on the authored main canvas: the reward label's
// count-up, the single credit when the first coin lands, the buttons'
// timings, the caption reset, and one level load per press. No game
// controller runs here, so every level load it is asked for is reported
// once as an error, which is what counts the loads.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ui/currency_cloud.h"
#include "game/ui/ui_complete.h"
#include "tests/game/ui/pages_fixture.h"

namespace pages_tests {
namespace {

using Kestova::CurrenciesController;
using Kestova::CurrencyType;
using Kestova::UIComplete;
using Kestova::UIController;

// Must match the controller's message to the letter, because the press test compares whole texts.
constexpr const char* kLoadAttempt = "[GameController] No level database is linked.";

class CompleteScreen : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        Start();
        // Pages can be looked up only after Start has set up the canvas.
        page = UIController::GetPage<UIComplete>();
        ASSERT_NE(page, nullptr);
    }
    int Coins() const { return CurrenciesController::Get(CurrencyType::Coins); }
    const std::string& RewardText() const { return page->rewardAmountText->text; }
    bool Interactable(const engine::Ref<engine::Button>& button) const { return button->IsInteractable(); }
    // Reads the group on the button's own object. Fading is separate from taking presses, so tests
    // check the two apart.
    float Alpha(const engine::Ref<engine::Button>& button) const {
        return button->object().GetComponent<engine::CanvasGroup>()->alpha;
    }
    // Runs 0.01 s frames until the reward is credited; the seconds it took.
    float RunUntilCredited(int before) {
        // The 5 s limit ends the wait if no credit comes, so callers check the balance themselves.
        // If the balance already differs from before, no frame runs and the result is 0.
        float t = 0.0f;
        while (Coins() == before && t < 5.0f) {
            world.Tick(0.01f);
            t += 0.01f;
        }
        return t;
    }

    UIComplete* page = nullptr;
};

TEST_F(CompleteScreen, the_reward_label_counts_up_from_plus_0_to_plus_25_in_whole_numbers) {
    UIController::ShowPage<UIComplete>();
    // Read before a frame has passed: the label is reset by the showing itself, not by the first
    // step of the count.
    EXPECT_EQ(RewardText(), "+0");
    std::vector<int> shown;
    // A plus sign and digits, nothing else: "+12" matches, while "+12.5" or a bare "12" does not.
    const std::regex whole(R"(\+(\d+))");
    // 35 frames of 0.01 s make 0.35 s, by which time the count must have reached 25.
    for (int frame = 0; frame < 35; ++frame) {
        world.Tick(0.01f);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(RewardText(), m, whole)) << RewardText();
        shown.push_back(std::stoi(m[1]));
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 25);
    // The set drops repeats. A jump from 0 to 25 would leave two values; the count has to show at
    // least eleven.
    EXPECT_GT(std::set<int>(shown.begin(), shown.end()).size(), 10u) << "it counts, it does not jump";
}

TEST_F(CompleteScreen, the_reward_of_25_is_credited_once_when_the_first_coin_reaches_the_counter) {
    const int key = UIComplete::COINS_HASH;
    int flyingAtCredit = -1;
    // The callback runs during the credit, so it sees the cloud as it is at that moment; a check
    // after the frame could come too late. The starting -1 would remain if no credit came.
    CurrenciesController::SubscribeGlobalCallback([&](Kestova::Currency&, int) {
        flyingAtCredit = Kestova::CurrencyCloud::Instance()->FlyingElements(key);
    });
    UIController::ShowPage<UIComplete>();
    world.Tick(0.01f);
    EXPECT_EQ(Coins(), kStartCoins) << "not when the screen opens";

    float credited = RunUntilCredited(kStartCoins);
    EXPECT_EQ(Coins(), kStartCoins + 25);
    EXPECT_GT(credited, 0.7f) << "after the count-up and the pulse";
    EXPECT_EQ(flyingAtCredit, 9) << "the first of ten coins has landed";
    // The starting balance of 120 plus 25.
    EXPECT_EQ(page->coinsPanelUI->Text()->text, "145") << "the counter follows";

    // Gives the other nine coins time to land, which would show a credit made once per coin.
    Run(3.0f);
    EXPECT_EQ(Coins(), kStartCoins + 25) << "25 per showing, not per coin";
    EXPECT_EQ(Kestova::CurrencyCloud::Instance()->FlyingElements(key), 0);
}

TEST_F(CompleteScreen, the_no_thanks_button_takes_presses_1_5_s_after_the_credit_and_is_opaque_0_4_s_later) {
    UIController::ShowPage<UIComplete>();
    Run(0.1f);
    EXPECT_FALSE(Interactable(page->multiplyRewardButton));
    EXPECT_FALSE(Interactable(page->noThanksButton));
    EXPECT_EQ(Alpha(page->noThanksButton), 0.0f);

    RunUntilCredited(kStartCoins);
    EXPECT_TRUE(Interactable(page->multiplyRewardButton)) << "the multiply button comes with the credit";
    // Times count from the credit. At 1.45 s the button is still off, at 1.55 s it takes presses
    // while fading in, and at 1.95 s it is past 1.5 + 0.4 = 1.9 s and opaque.
    Run(1.45f);
    EXPECT_FALSE(Interactable(page->noThanksButton));
    EXPECT_EQ(Alpha(page->noThanksButton), 0.0f);
    Run(0.1f);
    EXPECT_TRUE(Interactable(page->noThanksButton));
    EXPECT_LT(Alpha(page->noThanksButton), 1.0f) << "still fading in";
    Run(0.4f);
    EXPECT_EQ(Alpha(page->noThanksButton), 1.0f);
    EXPECT_EQ(Alpha(page->multiplyRewardButton), 1.0f);
}

TEST_F(CompleteScreen, every_showing_resets_the_caption_and_credits_its_own_25) {
    UIController::ShowPage<UIComplete>();
    EXPECT_EQ(page->noThanksButtonText->text, "NO, THANKS");
    EXPECT_EQ(page->multiplyRewardButtonText->text, page->CONTINUE_TEXT) << "no ads: the multiply button continues";
    // Long enough for the first credit to arrive before the page is hidden, so the final sum of 50
    // covers two full showings.
    Run(3.0f);
    UIController::HidePage<UIComplete>();
    Run(0.3f);
    ASSERT_FALSE(UIController::IsDisplayed<UIComplete>());

    // Spoils the caption on purpose: without this, a showing that never set it would pass as well.
    page->noThanksButtonText->SetText("SOMETHING ELSE");
    UIController::ShowPage<UIComplete>();
    EXPECT_EQ(page->noThanksButtonText->text, "NO, THANKS");
    EXPECT_FALSE(Interactable(page->noThanksButton)) << "the second showing starts over";
    Run(3.0f);
    EXPECT_EQ(Coins(), kStartCoins + 50);
}

// The name serves as the last part of the button's path and as the test's suffix, so it must be
// unique and made of letters, digits or underscores.
struct PressCase {
    const char* button;
};

class CompleteScreenPress : public CompleteScreen, public ::testing::WithParamInterface<PressCase> {};

TEST_P(CompleteScreenPress, one_press_starts_exactly_one_level_load_and_credits_nothing_more) {
    UIController::ShowPage<UIComplete>();
    Run(3.0f);  // both buttons take presses
    const std::string path = std::string("UIComplete/SafeArea/") + GetParam().button;
    // Capturing starts after the wait, so the list holds just what the presses cause.
    engine::LogCapture log;
    // The first tap is the one that counts. The later taps try the same button and its neighbour,
    // and the two direct calls bypass the buttons' interactable state, so the page itself has to
    // remember that it has already continued.
    Tap(path);
    Tap(path);
    Tap("UIComplete/SafeArea/MultiplyRewardButton");
    Tap("UIComplete/SafeArea/NoThanksButton");
    page->NoThanksButton();
    page->MultiplyRewardButton();
    // Comparing the whole list covers both rules at once: a second load would add an entry, and so
    // would an unrelated error.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{kLoadAttempt});
    EXPECT_FALSE(Interactable(page->multiplyRewardButton));
    EXPECT_FALSE(Interactable(page->noThanksButton));
    EXPECT_EQ(Coins(), kStartCoins + 25) << "continuing multiplies nothing";
}

INSTANTIATE_TEST_SUITE_P(Buttons, CompleteScreenPress,
                         ::testing::Values(PressCase{"NoThanksButton"}, PressCase{"MultiplyRewardButton"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(CompleteScreen, continuing_before_the_no_thanks_button_appears_keeps_it_away) {
    UIController::ShowPage<UIComplete>();
    RunUntilCredited(kStartCoins);
    // Half a second after the credit is well inside the 1.5 s wait, so the other button's
    // appearance is still pending.
    Run(0.5f);
    engine::LogCapture log;
    Tap("UIComplete/SafeArea/MultiplyRewardButton");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // The pending appearance must be stopped by the press itself, before another frame runs.
    EXPECT_FALSE(page->NoThanksAppearTween().IsActive());
    // Now 2.5 s after the credit, past the 1.9 s at which the button would have been opaque.
    Run(2.0f);
    EXPECT_EQ(Alpha(page->noThanksButton), 0.0f);
}

TEST_F(CompleteScreen, hiding_reports_closed_after_a_quarter_second) {
    UIController::ShowPage<UIComplete>();
    Run(1.0f);
    UIController::HidePage<UIComplete>();
    // The two checks bracket the 0.25 s fade: at 0.2 s the page still counts as displayed, at 0.3
    // s it no longer does.
    Run(0.2f);
    EXPECT_TRUE(UIController::IsDisplayed<UIComplete>());
    Run(0.1f);
    EXPECT_FALSE(UIController::IsDisplayed<UIComplete>());
}

}  // namespace
}  // namespace pages_tests
