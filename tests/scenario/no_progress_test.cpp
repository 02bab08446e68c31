// A vehicle that gets nowhere is lost as if it had touched the floor, on the
// real game scene built and launched by pointer events: a plain car rocking in
// a valley made to stall it (assets/test/levels/stall_valley) and level 5's
// truck with its spikes never put out. Within the authored time of no
// progress the vehicle explodes, the game over screen opens, and its continue
// keeps the coins of the attempt, as after a fall.
#include "scenario/game_scene_fixture.h"

#include <algorithm>
#include <string>

#include "engine/data/assets.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_database.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_game_over.h"
#include "game/vehicle/rover_behavior.h"
#include "game/world/screen_jolt.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::UIController;

struct StallCase {
    const char* name;
    const char* database;  // null: the game's own
    int level;
    bool picksCoins;  // some coins lie before the stall
};

class NoProgress : public scenario::GameScene, public ::testing::WithParamInterface<StallCase> {};

TEST_P(NoProgress, a_stalled_vehicle_is_lost_within_the_stall_time_and_continue_keeps_its_coins) {
    const StallCase& c = GetParam();
    LoadGame(c.level);
    if (c.database) {
        const auto* levels = engine::Assets::Main().Load<Kestova::LevelDatabase>(c.database);
        ASSERT_NE(levels, nullptr) << c.database;
        GameController::Instance()->levelDatabase = levels;
    }
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);  // the tray models fly in
    BuildByDragging();
    const int coinsBefore = Coins();
    ASSERT_TRUE(player.PressPlay());

    Kestova::RoverBehavior* rover = LevelController::Rover();
    const float distance = rover->stallDistance, limit = rover->stallSeconds;
    ASSERT_GT(limit, 0.0f) << "the scene authors the rule";
    // The same rule watched from outside: the furthest x and when it last grew by the distance.
    float progressX = rover->transform().position().x, progressAt = 0.0f, lostAt = -1.0f;
    for (int frame = 1; frame <= static_cast<int>(30.0f * 60.0f) && lostAt < 0.0f; ++frame) {
        Frames(1);
        const float t = frame * kFrame, x = rover->transform().position().x;
        if (!rover->Rigidbody()->simulated()) lostAt = t;
        else if (x > progressX + distance) progressX = x, progressAt = t;
    }
    ASSERT_GE(lostAt, 0.0f) << "still rocking after 30 s";
    EXPECT_GT(progressAt, 0.5f) << "it drove a while before it stalled";
    EXPECT_NEAR(lostAt - progressAt, limit, 4.0f * kFrame) << "lost once the time without progress ran out";
    EXPECT_EQ(GameController::LevelFinished(), false);

    // The floor's way out: the explosion, the game over screen, and continue keeps the attempt's coins.
    Frames(2);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIGameOver>());
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIGame>());
    ASSERT_NE(Kestova::ScreenJolt::Instance(), nullptr);
    EXPECT_GT(Kestova::ScreenJolt::Instance()->ShakeLeft(), 0.0f) << "the explosion shakes the screen";
    const int picked = Coins() - coinsBefore;
    if (c.picksCoins) {
        EXPECT_GT(picked, 0) << "coins of the attempt, to see them kept";
    }
    Seconds(0.6f);
    ASSERT_TRUE(TapUi("MainCanvas/UIGameOver/SafeArea/ContinueButton"));
    EXPECT_EQ(SavedLevel(), c.level + 1);
    EXPECT_EQ(Coins(), coinsBefore + picked);
}

INSTANTIATE_TEST_SUITE_P(Levels, NoProgress,
                         ::testing::Values(StallCase{"a_car_rocking_in_a_valley", "test/levels/stall_database", 1, true},
                                           StallCase{"level_5_with_the_spikes_never_out", nullptr, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
