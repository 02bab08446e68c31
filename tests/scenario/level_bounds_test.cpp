// A level whose geometry is far out of the room (a strip point at 2e9, a
// handle a million units away) or that would lay more coins than any level
// needs is refused when the player taps to play it: the error names the
// level and what is wrong, nothing of it is built, and the game goes on (MENU
// works, and the next good level loads as usual).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_database.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/world/coin_behavior.h"
#include "game/world/ground_renderer.h"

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

class LevelBounds : public ::testing::TestWithParam<BadGeometry> {
protected:
    engine::World world;
    engine::SaveStore store;
    Kestova::LevelDatabase* database = nullptr;
    const Level* authored = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        ASSERT_NE(module, nullptr);
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/game", world));
        database = const_cast<Kestova::LevelDatabase*>(GameController::LevelDatabase());
        ASSERT_NE(database, nullptr);
        authored = database->levels.at(0);
    }
    void TearDown() override {
        if (database && authored) database->levels[0] = authored;
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    void Tap(const char* path) {
        engine::UiScreenLocator locator(world);
        engine::ScreenLocation at = locator.Locate(path);
        ASSERT_TRUE(at.centre.has_value()) << path;
        auto& input = engine::EventSystem::Of(world);
        input.OnPointerEvent({engine::PointerPhase::Down, *at.centre});
        Frames(1);
        input.OnPointerEvent({engine::PointerPhase::Up, *at.centre});
        Frames(1);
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

    Frames(60);
    engine::LogCapture log;
    Tap("MainCanvas/UIMainMenu/SafeArea/TapToPlay");
    Frames(60);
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
    Tap("MainCanvas/UIGame/SafeArea/MenuButton");
    Frames(60);
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    database->levels[0] = authored;
    Tap("MainCanvas/UIMainMenu/SafeArea/TapToPlay");
    Frames(60);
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
