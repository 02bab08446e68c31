// A tap that opens a page, and a second tap of a quick double tap at the same
// place: the page that has just appeared must not take that second tap (the
// game's MENU lies over the menu's settings button, so a double tap on MENU
// used to open the settings panel). A tap after the page has settled works.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/ui_settings.h"
#include "game_scene_fixture.h"

namespace {

using Kestova::UIController;

struct SecondTap {
    const char* label;
    bool fromLevel;       // start on the game screen of level 1 (else on the menu)
    const char* first;    // what the first tap presses
    bool (*settled)();    // the page the first tap leads to is displayed
    bool (*pressed)();    // what the second tap must not have done
};

void PrintTo(const SecondTap& c, std::ostream* os) { *os << c.label; }

class SecondTapTest : public scenario::GameScene, public ::testing::WithParamInterface<SecondTap> {};

TEST_P(SecondTapTest, the_page_that_just_appeared_does_not_take_the_second_tap_of_a_double_tap) {
    const SecondTap& c = GetParam();
    LoadGame(1);
    if (c.fromLevel) {
        ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
        Seconds(1.5f);
    }
    glm::vec2 at;
    ASSERT_TRUE(Locate(c.first, at)) << c.first;
    Tap(at);
    Seconds(0.12f);  // a quick double tap: the second comes about 0.15 s after the first
    Tap(at);
    Seconds(1.5f);
    EXPECT_TRUE(c.settled()) << "the first tap did what it does";
    EXPECT_FALSE(c.pressed()) << "the second tap pressed what appeared under the finger";
}

INSTANTIATE_TEST_SUITE_P(
    Taps, SecondTapTest,
    ::testing::Values(
        SecondTap{"menu_during_a_level_then_the_settings_button_beneath", true, "MainCanvas/UIGame/SafeArea/MenuButton",
                  [] { return UIController::IsDisplayed<Kestova::UIMainMenu>(); },
                  [] { return UIController::IsDisplayed<Kestova::UISettings>(); }},
        SecondTap{"settings_button_then_the_panel_opening_over_it", false, "MainCanvas/UIMainMenu/SafeArea/SettingsButton",
                  [] { return UIController::IsDisplayed<Kestova::UISettings>(); },
                  [] { return !UIController::IsDisplayed<Kestova::UISettings>(); }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
