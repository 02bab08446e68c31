// The game over screen on the authored main canvas: when the no-thanks
// button appears, when the continue pulse stops, and one level load per
// press. Without a game controller every load it is asked for is reported
// once as an error, which counts the loads. Which level each button loads is
// played through in the real game scene (tests/scenario/after_drive_test.cpp).
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ui/ui_game_over.h"
#include "tests/game/ui/pages_fixture.h"

namespace pages_tests {
namespace {

using Kestova::UIController;
using Kestova::UIGameOver;

class GameOverScreen : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        Start();
        page = UIController::GetPage<UIGameOver>();
        ASSERT_NE(page, nullptr);
    }
    bool NoThanksOn() const {
        return page->noThanksButton->object().activeSelf() && page->noThanksText->object().activeSelf();
    }
    bool NoThanksOff() const {
        return !page->noThanksButton->object().activeSelf() && !page->noThanksText->object().activeSelf();
    }

    UIGameOver* page = nullptr;
};

TEST_F(GameOverScreen, the_no_thanks_button_and_its_text_stay_off_for_0_24_s_plus_the_delay) {
    ASSERT_GT(page->noThanksDelay, 0.0f);
    UIController::ShowPage<UIGameOver>();
    EXPECT_TRUE(NoThanksOff());
    Run(UIGameOver::kPopInDelay + page->noThanksDelay - 0.03f);
    EXPECT_TRUE(NoThanksOff());
    Run(0.06f);
    EXPECT_TRUE(NoThanksOn());
}

TEST_F(GameOverScreen, it_reports_opened_when_the_caption_starts_to_pop_in) {
    int opened = 0;
    UIController::PageOpened.Subscribe([&](Kestova::UIPage* p, std::type_index) { opened += p == page; });
    UIController::ShowPage<UIGameOver>();
    Run(0.2f);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(page->levelFailed->localScale().x, 0.0f);
    Run(0.1f);
    EXPECT_EQ(opened, 1);
    EXPECT_GT(page->levelFailed->localScale().x, 0.0f);
}

TEST_F(GameOverScreen, the_continue_pulse_stops_when_the_page_has_closed_not_at_the_hide_request) {
    UIController::ShowPage<UIGameOver>();
    Run(1.0f);
    ASSERT_TRUE(page->ContinuePingPongCase().IsActive());
    UIController::HidePage<UIGameOver>();
    Run(0.25f);
    EXPECT_TRUE(page->ContinuePingPongCase().IsActive()) << "still pulsing while it fades out";
    EXPECT_TRUE(UIController::IsDisplayed<UIGameOver>());
    Run(0.1f);
    EXPECT_FALSE(page->ContinuePingPongCase().IsActive());
    EXPECT_FALSE(UIController::IsDisplayed<UIGameOver>());
}

struct PressCase {
    const char* button;
};

class GameOverPress : public GameOverScreen, public ::testing::WithParamInterface<PressCase> {};

TEST_P(GameOverPress, one_press_starts_exactly_one_level_load_and_returns_to_the_game_screen) {
    UIController::ShowPage<UIGameOver>();
    Run(2.0f);  // the no-thanks button is there too
    const std::string path = std::string("UIGameOver/SafeArea/") + GetParam().button;
    engine::LogCapture log;
    Tap(path);
    Tap(path);
    page->ContinueButton();
    page->NoThanksButton();
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"[GameController] No level database is linked."});
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIGame>()) << "at once, over the new level";
    Run(0.35f);
    EXPECT_FALSE(UIController::IsDisplayed<UIGameOver>());
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverPress,
                         ::testing::Values(PressCase{"ContinueButton"}, PressCase{"NoThanksButton"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace pages_tests
