// Driving takes no heap block, on any level: every frame from PLAY to the
// finish, the finish frame included (fixed steps with the vehicle's forces,
// the part buttons pressed as the level's check file says, coins and their
// effects, cups knocked over, Box2D and Bullet, the interface's late update).
// Each level is driven once to warm what a process fills only once (asset
// caches, the renderer list's high-water mark), then loaded afresh and driven
// again, counted: the effects' pools are sized when the scene loads, so a
// fresh load is not a reason to allocate. The levels come from the level
// database. Counted with malloc, so the physics libraries' own blocks count too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/game_types.h"
#include "game_player/level_run.h"

namespace {

using testing_support::AllocationCounter;

class AllLevelsAllocations : public ::testing::Test {
protected:
    engine::LogCapture quiet;
    engine::World world;
    engine::SaveStore store;
    kestova_tools::GamePlayer player{world, store};

    void SetUp() override {
        Kestova::RegisterGameTypes();
        kestova_tools::RegisterLevelCheckType();
        engine::Camera::SetScreenSize({1080, 1920});
    }
    void TearDown() override {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }
};

// Not yet true: drives still take 7-22 blocks (booster lambdas capturing a Ref beyond std::function's inline
// room, the tween pool growing at a coin pick-up, the finish frame's log line and slide-out tweens). Run it
// with --gtest_also_run_disabled_tests to see which frames; it is switched on when they are gone.
TEST_F(AllLevelsAllocations, DISABLED_a_drive_of_every_level_allocates_nothing_in_any_frame_after_a_fresh_load) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "no allocation counting in this build";
    ASSERT_TRUE(player.LoadScene(1));
    const int levels = Kestova::GameController::LevelDatabase()->LevelsAmount();
    ASSERT_GT(levels, 0);
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const Kestova::Level* level = Kestova::GameController::LevelDatabase()->GetLevel(number);
        ASSERT_NE(level, nullptr);
        const kestova_tools::LevelCheck* check = kestova_tools::LoadCheckFor(*level);
        ASSERT_NE(check, nullptr) << "every level has a check file";
        ASSERT_TRUE(kestova_tools::RunBuild(player, number, *check, check->intended).drive.finished)
            << "the warming drive reaches the finish";

        int frame = -1;  // the first call comes before the first frame
        std::uint64_t last = 0;
        std::string allocating;  // "frame: blocks" of the frames that took any; its room taken now, not in a frame
        allocating.reserve(256);
        const std::function<void()> count = [&] {
            const std::uint64_t taken = AllocationCounter::Count() - last;
            if (frame >= 0 && taken > 0 && allocating.size() < 220)
                allocating += std::to_string(frame) + ": " + std::to_string(taken) + ", ";
            ++frame;
            last = AllocationCounter::Count();
        };
        // The drive's own first frame starts counting from PLAY: the presses list is made before it.
        const std::vector<kestova_tools::ButtonPress> presses = kestova_tools::PlayerPresses(*check, check->intended);
        ASSERT_TRUE(player.OpenLevel(number));
        for (const auto& m : kestova_tools::MountsOf(*check, check->intended))
            ASSERT_TRUE(player.Mount({m.part, m.slot}));
        ASSERT_TRUE(player.PressPlay());
        last = AllocationCounter::Count();
        const kestova_tools::DriveOutcome drive = player.Drive(presses, kestova_tools::kDriveLimit, count);
        EXPECT_TRUE(drive.finished) << "the counted drive reaches the finish";
        EXPECT_GT(frame, 60) << "a drive of a few seconds";
        EXPECT_EQ(allocating, "") << "frames that allocated (frame: blocks)";
    }
}

}  // namespace
