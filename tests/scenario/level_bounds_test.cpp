// A level whose geometry is far out of the room (a strip point at 2e9, a
// handle a million units away), that would lay more coins than any level
// needs, or whose file did not load (one wrongly typed value refuses the whole
// file) is passed over when the player taps to play it: the error names the
// level and what is wrong, nothing of it is built, and the game goes on to the
// next level that plays, as a skip would, instead of leaving the player in an
// empty room on that level for good.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/data/assets.h"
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
    // Tapping to play with level 1 spoilt: level 2 is what the player gets, and the number moves on.
    void ExpectLevelTwoPlays(const engine::LogCapture& log) {
        EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[GameController] Level 1 cannot be played: "))
            << testing::PrintToString(log.Texts(engine::LogLevel::Error));
        EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "; going on to level 2"));
        EXPECT_FALSE(log.HasFragment(engine::LogLevel::Error, "before the controller is initialised"));
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[GameController] Level 2 loaded"));
        EXPECT_FALSE(log.Has(engine::LogLevel::Info, "[GameController] Level 1 loaded"));
        EXPECT_EQ(GameController::CurrentLevelNumber(), 2);
        EXPECT_EQ(Kestova::LevelController::GetLevel(), database->levels.at(1).Get());
        EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
        EXPECT_TRUE(player.IsShown("MainCanvas/UIGame/SafeArea/MenuButton"));
    }
    template <class T>
    int ActiveCount() {
        int n = 0;
        for (engine::SceneObject* root : world.Roots())
            n += static_cast<int>(root->GetComponentsInChildren<T>().size());
        return n;
    }
};

TEST_P(LevelBounds, an_out_of_bounds_level_is_passed_over_for_the_next_one) {
    Level spoilt = *authored;
    spoilt.SetAssetName(authored->assetName());
    GetParam().spoil(spoilt);
    database->levels[0] = &spoilt;

    engine::LogCapture log;
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, GetParam().reason))
        << testing::PrintToString(log.Texts(engine::LogLevel::Error));
    ExpectLevelTwoPlays(log);
    const Level* second = database->levels.at(1);
    EXPECT_EQ(ActiveCount<Kestova::GroundRenderer>(), static_cast<int>(second->Cardboards().size()))
        << "only the next level is built";
}

TEST_F(LevelBounds, a_level_file_that_did_not_load_is_passed_over_for_the_next_one) {
    // The authored first level with one value of the wrong type, read as the game reads level files.
    std::ifstream file(std::string(KESTOVA_SOURCE_DIR) + "/assets/levels/level_01.json");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string slots = "\"activeSlots\": [";
    const std::size_t at = text.find(slots);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, slots.size(), "\"activeSlots\": \"all\", \"slotsAsAuthored\": [");
    engine::LogCapture log;
    ASSERT_EQ(engine::Assets::Main().ReadAsset(text, "levels/level_01"), nullptr);
    ASSERT_TRUE(log.HasFragment(engine::LogLevel::Error, "levels/level_01: /activeSlots"));
    database->levels[0] = static_cast<const Level*>(nullptr);

    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "Level 1 cannot be played: its file did not load"));
    ExpectLevelTwoPlays(log);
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
