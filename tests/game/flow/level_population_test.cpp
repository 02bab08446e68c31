/*
 * Loads levels through the game controller and checks what appears in the world. Each test
 * describes a level in data, starts the game, and in most cases presses play and compares the
 * active objects with positions worked out from that data. The later tests follow the objects
 * through a reset, a replay and the removal of the controllers, to show what goes back to the
 * pools and which pools remain.
 */
#include <glm/gtc/epsilon.hpp>

#include "level_flow_fixture.h"

namespace {

using level_flow::LevelFlow;
using level_flow::StraightPoints;

// Compares each component on its own, so eps is a bound per axis and not a distance.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

TEST_F(LevelFlow, coin_runs_open_and_close_at_flagged_points) {
    auto& level = AddLevel();
    Kestova::CardboardSave strip;
    // Flags F, T, F, F, T, F: five segments of length 4, two coins each on segments 1 to 3.
    strip.points = StraightPoints({false, true, false, false, true, false}, 4.0f);
    strip.position = {100, 10, 0};
    level.cardboards.push_back(strip);
    StartGame();
    Kestova::GameController::OnPlayButtonPressed();

    std::vector<float> xs;
    for (auto* coin : Active<Kestova::CoinBehavior>()) xs.push_back(coin->transform().position().x);
    // The order of the world's roots says nothing about position, so the coins are sorted along x
    // first.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 6u);
    // The strip starts at x = 100, so the flagged points 1 and 4 lie at 104 and 116. A segment of
    // 4 holds coins at its start and its middle, 2 apart. The closing point at 116 gets none,
    // since a segment's end belongs to the next one.
    const float expected[] = {104, 106, 108, 110, 112, 114};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-3f);
    for (auto* coin : Active<Kestova::CoinBehavior>()) {
        EXPECT_TRUE(Near(coin->transform().up(), {0, 1, 0})) << "coins stand on the ground's normal";
        EXPECT_FLOAT_EQ(coin->transform().position().y, 10.0f);
    }
}

TEST_F(LevelFlow, a_segment_of_length_9_9_gets_four_coins_and_1_9_none) {
    auto& level = AddLevel();
    Kestova::CardboardSave longOne;
    // The run opens at the first point and no later flag closes it, so it ends with the strip.
    longOne.points = StraightPoints({true, false}, 9.9f);
    Kestova::CardboardSave shortOne;
    shortOne.points = StraightPoints({true, false}, 1.9f);
    // Moved to x = 50 so that a coin on the short strip could not be mistaken for one of the long
    // strip's.
    shortOne.position = {50, 0, 0};
    level.cardboards = {longOne, shortOne};
    StartGame();
    Kestova::GameController::OnPlayButtonPressed();

    std::vector<float> xs;
    for (auto* coin : Active<Kestova::CoinBehavior>()) xs.push_back(coin->transform().position().x);
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 4u);
    // 9.9 / 2 = 4.95 rounds down to four coins, spread evenly over the segment: 0, 2.475, 4.95 and
    // 7.425. For the short strip 1.9 / 2 = 0.95 rounds down to none.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(xs[static_cast<std::size_t>(k)], 9.9f * 0.25f * k, 1e-3f) << k;
}

TEST_F(LevelFlow, strips_tapes_props_and_finish_go_where_the_level_says) {
    auto& level = AddLevel();
    Kestova::CardboardSave strip;
    strip.points = StraightPoints({false, false, false}, 5.0f);
    strip.position = {3, 2, 1};
    strip.startTape = true;
    strip.endTape = true;
    level.cardboards.push_back(strip);
    level.itemSaves = {Kestova::PropSave(Kestova::Item::Lamp, {1, 2, 3}, {0, 90, 0}),
                       Kestova::PropSave(Kestova::Item::BadsideDrawer, {4, 5, 6}, {0, 0, 0})};
    level.finishPosition = {40, 1, 0};
    StartGame();
    Kestova::GameController::OnPlayButtonPressed();

    auto strips = Active<Kestova::GroundRenderer>();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_TRUE(Near(strips[0]->transform().position(), {3, 2, 1}));
    // Two segments of four steps each, plus the starting point: 2 * 4 + 1 = 9.
    EXPECT_EQ(strips[0]->Points().size(), 9u);
    ASSERT_TRUE(strips[0]->mesh);

    std::vector<float> tapeXs;
    for (auto* tape : ActiveNamed("Tape")) tapeXs.push_back(tape->transform().position().x);
    std::sort(tapeXs.begin(), tapeXs.end());
    // The control points lie at 3, 8 and 13 once the strip's x of 3 is added; the middle one gets
    // no tape.
    EXPECT_EQ(tapeXs, (std::vector<float>{3, 13})) << "tapes at the first and the last control point";

    auto lamps = ActiveNamed("Prop_Lamp");
    ASSERT_EQ(lamps.size(), 1u);
    EXPECT_TRUE(Near(lamps[0]->transform().position(), {1, 2, 3}));
    // A turn of 90 degrees about y takes forward from +z to +x, which shows that the saved angles
    // are read as degrees.
    EXPECT_TRUE(Near(lamps[0]->transform().forward(), {1, 0, 0}));
    auto drawers = Active<level_flow::CountingProp>();
    ASSERT_EQ(drawers.size(), 1u);
    EXPECT_EQ(drawers[0]->inits, 1) << "a prop with set-up is initialised once placed";
    EXPECT_TRUE(Near(finish->transform().position(), {40, 1, 0}));
    EXPECT_NE(Kestova::LevelController::CurrentBody(), nullptr);
}

TEST_F(LevelFlow, a_reset_returns_everything_and_the_next_level_reuses_the_same_objects) {
    auto& level = AddLevel();
    Kestova::CardboardSave strip;
    strip.points = StraightPoints({true, false}, 8.0f);
    strip.startTape = true;
    level.cardboards.push_back(strip);
    level.itemSaves = {Kestova::PropSave(Kestova::Item::Lamp, {}, {})};
    StartGame();
    Kestova::GameController::OnPlayButtonPressed();
    // These pointers stay usable after the reset because pooled objects are switched off, not
    // destroyed.
    auto coins = Active<Kestova::CoinBehavior>();
    auto strips = Active<Kestova::GroundRenderer>();
    // Counted after the first load, when the pools have already grown to what this level needs.
    std::size_t objects = world.ObjectCount();
    // One segment of 8 with a coin for each 2 units gives four.
    ASSERT_EQ(coins.size(), 4u);

    Kestova::GameController::ResetLevel();
    EXPECT_TRUE(Active<Kestova::CoinBehavior>().empty());
    EXPECT_TRUE(Active<Kestova::GroundRenderer>().empty());
    EXPECT_TRUE(ActiveNamed("Tape").empty());
    EXPECT_TRUE(ActiveNamed("Prop_").empty());
    EXPECT_TRUE(ActiveNamed("Rover Part").empty());

    Kestova::GameController::ReplayCurrentLevel();
    auto again = Active<Kestova::CoinBehavior>();
    // Sorted by address, because the pool may hand the same coins out in another order. The single
    // strip needs no sorting.
    std::sort(coins.begin(), coins.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, coins) << "the same coin objects come back";
    EXPECT_EQ(Active<Kestova::GroundRenderer>(), strips);
    EXPECT_EQ(world.ObjectCount(), objects) << "nothing new was created";
}

TEST_F(LevelFlow, level_pools_are_named_by_index_and_kind_and_unload_keeps_the_scene_pools) {
    AddLevel();
    StartGame();
    EXPECT_TRUE(Kestova::PoolManager::HasPool("Rover Part 0"));
    EXPECT_TRUE(Kestova::PoolManager::HasPool("Rover Part 0 visuals"));
    EXPECT_TRUE(Kestova::PoolManager::HasPool("Prop_Lamp"));
    EXPECT_TRUE(Kestova::PoolManager::HasPool("Prop_BadsideDrawer"));
    // The pools must be gone as soon as Destroy returns: no frame or garbage collection runs
    // before the checks.
    world.Destroy(controllers);
    controllers = nullptr;
    EXPECT_FALSE(Kestova::PoolManager::HasPool("Rover Part 0"));
    EXPECT_FALSE(Kestova::PoolManager::HasPool("Prop_Lamp"));
    for (const char* name : {"Torch", "Cardboard", "Coin", "Tape"}) EXPECT_TRUE(Kestova::PoolManager::HasPool(name));
}

}  // namespace
