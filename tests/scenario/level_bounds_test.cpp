// A level whose geometry is far out of the room (a strip point at 2e9, a
// handle a million units away) or that would lay more coins than any level
// needs is refused when the player taps to play it: the error names the
// level and what is wrong, nothing of it is built, and the game goes on (MENU
// works, and the next good level loads as usual).
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/flow/level_database.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/world/coin_behavior.h"
#include "game/world/ground_renderer.h"
#include "game_scene_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::Level;

struct BadGeometry {
    const char* label;
    const char* reason;  // fragment of the error
    void (*spoil)(Level& level);
};

// Test names and failure messages show the case by its label.
void PrintTo(const BadGeometry& c, std::ostream* os) { *os << c.label; }

class LevelBounds : public scenario::GameScene, public ::testing::WithParamInterface<BadGeometry> {
protected:
    Kestova::LevelDatabase* database = nullptr;
    const Level* authored = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        LoadGame(1);
        // The authored database is shared by the process: the first level is lent out and put back.
        database = const_cast<Kestova::LevelDatabase*>(GameController::LevelDatabase());
        ASSERT_NE(database, nullptr);
        authored = database->levels.at(0);
    }
    void TearDown() override {
        if (database && authored) database->levels[0] = authored;
        GameScene::TearDown();
    }
    template <class T>
    int ActiveCount() {
        int n = 0;
        for (engine::SceneObject* root : world.Roots())
            n += static_cast<int>(root->GetComponentsInChildren<T>().size());
        return n;
    }
};

TEST_P(LevelBounds, an_out_of_bounds_level_is_refused_and_the_game_goes_on) {
    Level spoilt = *authored;
    spoilt.SetAssetName(authored->assetName());
    GetParam().spoil(spoilt);
    database->levels[0] = &spoilt;

    engine::LogCapture log;
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    const std::string name = "'" + authored->assetName() + "'";
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[LevelController]"))
        << testing::PrintToString(log.Texts(engine::LogLevel::Error));
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, name));
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, GetParam().reason))
        << testing::PrintToString(log.Texts(engine::LogLevel::Error));
    EXPECT_EQ(ActiveCount<Kestova::GroundRenderer>(), 0) << "nothing of the level is built";
    EXPECT_EQ(ActiveCount<Kestova::CoinBehavior>(), 0);
    EXPECT_EQ(Kestova::LevelController::GetLevel(), nullptr);

    // The game is still there: MENU goes back, and a good level plays.
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/MenuButton"));
    Seconds(1.0f);
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    database->levels[0] = authored;
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    EXPECT_EQ(Kestova::LevelController::GetLevel(), authored);
    EXPECT_EQ(ActiveCount<Kestova::GroundRenderer>(), static_cast<int>(authored->Cardboards().size()));
    EXPECT_GT(ActiveCount<Kestova::CoinBehavior>(), 0);
}

// Each case breaks one thing of the first authored level.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelBounds,
    ::testing::Values(
        BadGeometry{"strip_point_at_two_billion", "/cardboards/0/points/0/position",
                    [](Level& l) { l.cardboards.at(0).points.at(0).position.x = 2e9f; }},
        BadGeometry{"strip_point_just_beyond_the_bound", "/cardboards/0/points/4/position",
                    [](Level& l) { l.cardboards.at(0).points.at(4).position.y = -100001.0f; }},
        BadGeometry{"handle_a_million_units_out", "/cardboards/0/points/0/rightKey",
                    [](Level& l) { l.cardboards.at(0).points.at(0).rightKey.x = 1e6f; }},
        BadGeometry{"strip_origin_far_away", "/cardboards/1/position",
                    [](Level& l) { l.cardboards.at(1).position.z = 3e5f; }},
        BadGeometry{"finish_far_away", "/finishPosition", [](Level& l) { l.finishPosition.x = -1e7f; }},
        BadGeometry{"prop_far_away", "/itemSaves/0/position",
                    [](Level& l) {
                        if (l.itemSaves.empty()) l.itemSaves.emplace_back(Kestova::Item::Lamp, glm::vec3(0), glm::vec3(0));
                        l.itemSaves[0].position.y = 5e5f;
                    }},
        // Two 12000-unit segments of coin run, all within the bound: 12000 coins.
        BadGeometry{"too_many_coins", "coins",
                    [](Level& l) {
                        // Points 1 and 3 switch coins on and off again.
                        l.cardboards.at(0).points.at(2).position.x = 12000.0f;
                    }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
