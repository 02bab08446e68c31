// Driving takes no heap block: every frame of level 1 from PLAY up to the
// finish (fixed steps with the vehicle's forces, coins picked up, their
// triggers, Box2D and Bullet), once its pools and lists are warm: two drives
// first (the second grows the renderer list past the first's high-water mark).
// Counted with malloc, so the physics libraries' own blocks count too. The
// frame that reaches the finish starts the complete screen's animations; it
// is the level's end, not a driving step, and is left out.
#include <gtest/gtest.h>

#include <string>

#include "allocation_counter/allocation_counter.h"
#include "game/flow/game_controller.h"
#include "game_player/driving_level.h"

namespace {

using testing_support::AllocationCounter;

TEST(DrivingAllocations, a_warm_drive_of_level_one_allocates_nothing_in_any_frame) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "no allocation counting in this build";
    kestova_tools::DrivingLevel level;
    ASSERT_TRUE(level.ok());
    for (int frames = 0; level.Driving() && frames < 60 * 60; ++frames) level.Frame();
    ASSERT_TRUE(level.Restart());
    const std::int64_t firstStep = level.world().fixedStepCount();
    int frames = 0;
    std::string allocating;  // "frame: blocks" of the frames that took any
    while (level.Driving() && frames < 60 * 60) {
        const std::uint64_t before = AllocationCounter::Count();
        level.Frame();
        const std::uint64_t taken = AllocationCounter::Count() - before;
        if (Kestova::GameController::LevelFinished()) break;
        if (taken > 0 && allocating.size() < 200)
            allocating += std::to_string(frames) + ": " + std::to_string(taken) + ", ";
        ++frames;
    }
    EXPECT_TRUE(Kestova::GameController::LevelFinished()) << "the drive must reach the finish";
    EXPECT_GT(level.world().fixedStepCount() - firstStep, 100) << "a drive of a few seconds";
    EXPECT_EQ(allocating, "") << "frames that allocated (frame: blocks)";
}

}  // namespace
