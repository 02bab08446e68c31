// Loading a level from warm pools: no heap block (malloc included, so Box2D's
// and Bullet's own blocks count), and the level then plays as one built in a
// freshly loaded scene, although its strips, coins, cups and road blocks have
// served other levels before.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/quiet_stderr.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game_player/level_run.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using testing_support::AllocationCounter;

class PooledLoad : public scenario::GameScene {
protected:
    // Of a fixed step; the phases of 50 Hz steps in 60 Hz frames are sixths apart, and float frame times
    // drift by about 1e-4 over a long run.
    static constexpr double kSamePhase = 0.01;

    // The level's intended build dragged on, PLAY pressed, driven with its presses.
    // `phase`: frames are run first until the fixed steps are at this point of
    // their cycle (50 Hz steps in 60 Hz frames), so that two drives take their
    // steps in the same frames; it is set to the point the drive started at.
    kestova_tools::DriveOutcome DriveIntended(double* phase = nullptr) {
        Frames(60);  // the tray visuals fly in after 0.55 s
        if (phase && *phase >= 0.0)
            for (int i = 0; i < 5 && std::abs(world.fixedStepFraction() - *phase) > kSamePhase; ++i) Frames(1);
        if (phase) *phase = world.fixedStepFraction();
        const kestova_tools::LevelCheck* check = kestova_tools::LoadCheckFor(*LevelController::GetLevel());
        if (!check) {
            ADD_FAILURE() << "no check file";
            return {};
        }
        for (const auto& m : kestova_tools::MountsOf(*check, check->intended))
            EXPECT_TRUE(player.Mount({m.part, m.slot})) << m.part->assetName() << " on point " << m.slot;
        EXPECT_TRUE(player.PressPlay());
        return player.Drive(kestova_tools::PlayerPresses(*check, check->intended), kestova_tools::kDriveLimit);
    }
};

TEST_F(PooledLoad, every_level_loaded_from_warm_pools_allocates_nothing) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "no allocation counting in this build";
    ASSERT_TRUE(player.LoadScene(1));
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    ASSERT_GE(levels, 3);
    GameController::OnPlayButtonPressed();
    // Two rounds fill every pool and every list to its high-water mark.
    for (int i = 0; i < 2 * levels; ++i) {
        GameController::SkipLevel();
        Frames(1);
    }
    std::string allocating;  // "level: blocks" of the loads that took any
    engine::QuietStderr silenced;  // each load logs a line
    for (int i = 0; i < levels; ++i) {
        const std::uint64_t before = AllocationCounter::Count();
        GameController::SkipLevel();
        const std::uint64_t taken = AllocationCounter::Count() - before;
        if (taken > 0)
            allocating += std::to_string(GameController::CurrentLevelNumber()) + ": " + std::to_string(taken) + ", ";
        // The game plays frames between loads (the physics step empties the moved-shape queues).
        Frames(1);
    }
    EXPECT_EQ(allocating, "") << "loads that allocated (level: blocks)";
}

// Played after a drive of another level (cups knocked over, coins taken, the
// vehicle built and driven) and pooled loads up to it, the level ends as in a
// freshly loaded scene: finished, the same coins laid and taken, on the same
// path over the first second and in the same time.
struct Replay {
    int level;
    int before;  // the level driven first in the pooled run
    friend void PrintTo(const Replay& r, std::ostream* os) { *os << "level " << r.level << " after " << r.before; }
};

class PooledReplay : public PooledLoad, public ::testing::WithParamInterface<Replay> {};

TEST_P(PooledReplay, plays_as_in_a_fresh_scene) {
    const Replay& c = GetParam();
    ASSERT_TRUE(player.OpenLevel(c.level));
    double phase = -1.0;
    const kestova_tools::DriveOutcome fresh = DriveIntended(&phase);
    ASSERT_TRUE(fresh.finished) << "the intended build finishes";

    ASSERT_TRUE(player.OpenLevel(c.before));
    ASSERT_TRUE(DriveIntended().finished);
    // On through the complete screen, then skipped level by level to the one compared.
    Frames(360);
    ASSERT_TRUE(TapUi("MainCanvas/UIComplete/SafeArea/NoThanksButton"));
    Frames(90);
    const Kestova::LevelDatabase* database = GameController::LevelDatabase();
    for (int i = 0; i < database->LevelsAmount() && LevelController::GetLevel() != database->GetLevel(c.level); ++i) {
        GameController::SkipLevel();
        Frames(1);
    }
    ASSERT_EQ(LevelController::GetLevel(), database->GetLevel(c.level));
    const double freshPhase = phase;
    const kestova_tools::DriveOutcome pooled = DriveIntended(&phase);
    ASSERT_NEAR(phase, freshPhase, kSamePhase) << "the fixed steps fall in the same frames";
    EXPECT_EQ(pooled.finished, fresh.finished);
    EXPECT_EQ(pooled.lost, fresh.lost);
    EXPECT_EQ(pooled.coinsTotal, fresh.coinsTotal);
    EXPECT_EQ(pooled.coinsTaken, fresh.coinsTaken);
    // Frame for frame the paths may part by rounding (Box2D solves contacts
    // in the order its bodies, fixtures and broadphase proxies were made, which
    // pools that served other levels do not repeat), but over the first second
    // no more than that: a strip, part or vehicle left out of place or moving
    // by an earlier level shows there.
    ASSERT_GE(std::min(pooled.path.size(), fresh.path.size()), 60u);
    float worst = 0.0f;
    for (std::size_t i = 0; i < 60; ++i) worst = std::max(worst, glm::distance(pooled.path[i], fresh.path[i]));
    EXPECT_LT(worst, 0.01f) << "metres off the fresh path in the first second";
    EXPECT_NEAR(static_cast<float>(pooled.path.size()), static_cast<float>(fresh.path.size()), 3.0f)
        << "frames to the finish";
}

INSTANTIATE_TEST_SUITE_P(Levels, PooledReplay,
                         ::testing::Values(Replay{2, 5}, Replay{6, 9}, Replay{13, 12}, Replay{23, 22}),
                         [](const auto& info) {
                             return "level_" + std::to_string(info.param.level) + "_after_" +
                                    std::to_string(info.param.before);
                         });

}  // namespace
