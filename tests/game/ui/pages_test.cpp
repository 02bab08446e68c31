// The main menu's and the game screen's behaviour on the authored main canvas:
// prompt and skins button timings, the game screen's synchronous close, the
// level caption and label, the part-button panel, panel sizes.
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/tween/tween.h"
#include "game/ui/ui_helper.h"
#include "game/ui/ui_skin_store.h"
#include "tests/game/ui/pages_fixture.h"
#include "common/case_names.h"

namespace pages_tests {
namespace {

using Kestova::UIController;
using Kestova::UIGame;
using Kestova::UILevelNumberText;
using Kestova::UIMainMenu;
using Kestova::SkinStore::UISkinStore;

constexpr float kNear = 0.02f;

class MainMenu : public PagesFixture {
protected:
    float PromptScale() const { return menu->tapToPlayRect->localScale().x; }
    float SkinsX() const { return menu->skinsButton.rect->anchoredPosition().x; }
};

TEST_F(MainMenu, the_prompt_pushes_in_then_pulses_on_unscaled_time_until_hidden) {
    Start();
    UIController::ShowPage<UIMainMenu>();
    EXPECT_EQ(PromptScale(), 0.0f);
    EXPECT_FALSE(menu->TapToPlayPingPong().IsActive());

    Run(0.35f);  // up leg: 0 -> 1.2 with CubicOut
    EXPECT_NEAR(PromptScale(), 1.2f, kNear);
    Run(0.2f);  // down leg: -> 1
    EXPECT_NEAR(PromptScale(), 1.0f, kNear);
    world.Tick(0.01f);
    ASSERT_TRUE(menu->TapToPlayPingPong().IsActive()) << "the pulse starts when the push completes";

    // The pulse runs on unscaled time: a paused game still pulses, the push would not.
    world.time().timeScale = 0.0f;
    Run(0.9f);
    EXPECT_NEAR(PromptScale(), 1.05f, kNear);
    Run(0.9f);
    EXPECT_NEAR(PromptScale(), 1.0f, kNear);
    world.time().timeScale = 1.0f;

    UIController::HidePage<UIMainMenu>();
    EXPECT_FALSE(menu->TapToPlayPingPong().IsActive());
    Run(0.2f);  // out: -> 1.2 in 0.2 s, -> 0 in 0.35 s
    EXPECT_NEAR(PromptScale(), 1.2f, kNear);
    Run(0.35f);
    EXPECT_NEAR(PromptScale(), 0.0f, kNear);
}

TEST_F(MainMenu, the_skins_button_waits_off_screen_then_slides_in_and_drops_requests_while_sliding) {
    Start();
    const float onScreen = menu->skinsButton.SavedRectPosX();
    const float duration = menu->skinsButton.showHideDuration;
    ASSERT_NE(onScreen, 300.0f);

    UIController::ShowPage<UIMainMenu>();
    EXPECT_EQ(SkinsX(), 300.0f);
    Run(0.11f);
    EXPECT_EQ(SkinsX(), 300.0f) << "still waiting for its 0.12 s delay";
    Run(0.02f);
    ASSERT_TRUE(menu->skinsButton.ShowHideCase().IsActive());
    menu->skinsButton.Hide(true);  // dropped, even when immediate
    EXPECT_NE(SkinsX(), 300.0f);
    Run(duration);
    EXPECT_FLOAT_EQ(SkinsX(), onScreen);
}

TEST_F(MainMenu, a_hide_reports_closed_after_half_a_second_and_a_quick_show_keeps_the_slide_out) {
    Start();
    menu->skinsButton.showHideDuration = 0.6f;  // longer than the page takes to close
    UIController::ShowPage<UIMainMenu>();
    Run(1.0f);
    int closed = 0;
    UIController::PageClosed.Subscribe([&](Kestova::UIPage*, std::type_index type) {
        if (type == typeid(UIMainMenu)) ++closed;
    });

    UIController::HidePage<UIMainMenu>();
    Run(0.09f);
    EXPECT_FALSE(menu->skinsButton.ShowHideCase().IsActive()) << "the slide out waits 0.1 s";
    Run(0.39f);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(UIController::IsDisplayed<UIMainMenu>());
    Run(0.04f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIController::IsDisplayed<UIMainMenu>());

    // Shown again while the button still slides out: its jump off screen and its
    // slide in are both dropped, the slide out goes on to the end.
    ASSERT_TRUE(menu->skinsButton.ShowHideCase().IsActive());
    const float midway = SkinsX();
    UIController::ShowPage<UIMainMenu>();
    EXPECT_EQ(SkinsX(), midway);
    Run(0.6f);
    EXPECT_FLOAT_EQ(SkinsX(), 300.0f);
    EXPECT_FALSE(menu->skinsButton.ShowHideCase().IsActive());
}

TEST_F(MainMenu, the_skins_button_swaps_the_menu_for_the_store_and_the_store_closing_brings_it_back) {
    Start();
    UIController::ShowPage<UIMainMenu>();
    Run(1.0f);
    Tap("UIMainMenu/SafeArea/SkinsButton");
    Run(1.0f);
    EXPECT_TRUE(UIController::IsDisplayed<UISkinStore>());
    EXPECT_FALSE(UIController::IsDisplayed<UIMainMenu>());
    EXPECT_FALSE(UILevelNumberText::IsDisplayed());

    // A second press while the store shows does nothing (the menu's button is off screen, so call it).
    menu->SkinsStoreButton();
    EXPECT_FALSE(UIController::IsDisplayed<UIMainMenu>());

    // Another page closing leaves the menu waiting for the store.
    UIController::ShowPage<UIGame>();
    UIController::HidePage<UIGame>();
    Run(0.6f);
    EXPECT_FALSE(UIController::IsDisplayed<UIMainMenu>());

    Tap("UISkinStore/SafeArea/CloseButton");
    Run(1.5f);
    EXPECT_FALSE(UIController::IsDisplayed<UISkinStore>());
    EXPECT_TRUE(UIController::IsDisplayed<UIMainMenu>());
    EXPECT_TRUE(UILevelNumberText::IsDisplayed());

    // The subscription ended with the store's first closing: the menu closing now is just a close.
    UIController::HidePage<UIMainMenu>();
    Run(1.0f);
    EXPECT_FALSE(UIController::IsDisplayed<UIMainMenu>());
}

using GameScreen = PagesFixture;

TEST_F(GameScreen, closes_before_hide_page_returns_and_takes_the_label_and_its_listener_with_it) {
    Start();
    auto listeners = [] {
        return Kestova::CurrenciesController::GetCurrency(Kestova::CurrencyType::Coins)->OnCurrencyChanged.Count();
    };
    const std::size_t idle = listeners();  // each counter keeps the one it took at creation
    UIController::ShowPage<UIGame>();
    EXPECT_TRUE(UILevelNumberText::IsDisplayed());
    EXPECT_EQ(UILevelNumberText::UIScalableObject()->Transform()->localScale().x, 1.0f);
    EXPECT_EQ(listeners(), idle + 1);

    std::vector<std::string> journal;
    UIController::PageClosed.Subscribe(
        [&](Kestova::UIPage* page, std::type_index) { journal.push_back("closed:" + page->object().name()); });
    UIController::HidePage<UIGame>([&] { journal.push_back("follow-up"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"closed:UIGame", "follow-up"}));
    EXPECT_FALSE(UIController::IsDisplayed<UIGame>());
    EXPECT_FALSE(UILevelNumberText::IsDisplayed());
    EXPECT_FALSE(UILevelNumberText::LevelNumberText()->enabled());
    EXPECT_EQ(listeners(), idle);

    Kestova::CurrenciesController::Add(Kestova::CurrencyType::Coins, 1000);
    EXPECT_EQ(Find("UIGame/SafeArea/CoinsPanel/Amount")->GetComponent<engine::Text>()->text, "1.12K");
}

struct CaptionCase {
    int level;
    const char* text;
};

class LevelCaption : public PagesFixture, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(LevelCaption, writes_the_number_in_plain_decimal_into_the_shared_label) {
    Start();
    game->UpdateLevelText(GetParam().level);
    EXPECT_EQ(UILevelNumberText::LevelNumberText()->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, LevelCaption,
                         ::testing::Values(CaptionCase{1, "LEVEL 1"}, CaptionCase{7, "LEVEL 7"},
                                           CaptionCase{120, "LEVEL 120"}, CaptionCase{12000, "LEVEL 12000"}),
                         [](const auto& info) { return kestova_test::CaseName("level", info.param.level); });

using LevelLabel = PagesFixture;

TEST_F(LevelLabel, repeated_requests_change_nothing_and_a_slow_hide_counts_as_displayed_until_it_ends) {
    Start();
    UILevelNumberText::Show(true);
    UILevelNumberText::Show(false);  // already shown: no pop restarts
    EXPECT_FALSE(UILevelNumberText::UIScalableObject()->ScaleTweenCase().IsActive());

    UILevelNumberText::Hide(false);
    Run(0.25f);
    EXPECT_TRUE(UILevelNumberText::IsDisplayed());
    UILevelNumberText::Show(true);  // ignored: still counts as displayed
    EXPECT_TRUE(UILevelNumberText::UIScalableObject()->ScaleTweenCase().IsActive());
    Run(0.3f);
    EXPECT_FALSE(UILevelNumberText::IsDisplayed());
    EXPECT_FALSE(UILevelNumberText::LevelNumberText()->enabled());
    EXPECT_NEAR(UILevelNumberText::UIScalableObject()->Transform()->localScale().x, 0.0f, 1e-4f);

    UILevelNumberText::Hide(true);  // already hidden
    EXPECT_FALSE(UILevelNumberText::UIScalableObject()->ScaleTweenCase().IsActive());
}

using PartButtonsPanel = PagesFixture;

TEST_F(PartButtonsPanel, slides_up_at_launch_and_away_with_the_replay_button) {
    Start();
    UIController::ShowPage<UIGame>();
    engine::RectTransform& panel = Rect("UIGame/SafeArea/PartButtons");
    engine::SceneObject* play = Find("UIGame/SafeArea/PlayButton");
    engine::SceneObject* replay = Find("UIGame/SafeArea/ReplayButton");
    const float below = -panel.size().y;

    game->ShowPlayButton();
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(replay->activeSelf());

    game->InitPartButtons({});
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(replay->activeSelf());
    Run(0.5f);
    EXPECT_EQ(panel.anchoredPosition(), glm::vec2(0.0f, 0.0f));

    game->HidePartButtons();
    EXPECT_FALSE(replay->activeSelf());
    Run(0.25f);
    EXPECT_GT(panel.anchoredPosition().y, below);
    game->HidePartButtonsImmediately();  // a level load during the slide: down at once, no slide left
    EXPECT_EQ(panel.anchoredPosition(), glm::vec2(0.0f, below));
    Run(0.3f);
    EXPECT_EQ(panel.anchoredPosition(), glm::vec2(0.0f, below));
}

struct PanelSizeCase {
    int characters;
    float width;
};

class PanelSizes : public ::testing::TestWithParam<PanelSizeCase> {};

TEST_P(PanelSizes, follow_the_table_and_clamp_outside_it) {
    EXPECT_EQ(Kestova::UIHelper::GetPanelSize(GetParam().characters), glm::vec2(GetParam().width, 115.0f));
}

INSTANTIATE_TEST_SUITE_P(Table, PanelSizes,
                         ::testing::Values(PanelSizeCase{0, 200}, PanelSizeCase{3, 268}, PanelSizeCase{5, 300},
                                           PanelSizeCase{6, 300}, PanelSizeCase{-1, 300}),
                         [](const auto& info) { return kestova_test::CaseName(info.param.characters, "characters"); });

}  // namespace
}  // namespace pages_tests
