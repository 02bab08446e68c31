// A run started at a given level (the host's --level N): every authored level
// opens from the menu's prompt with nothing logged as an error, the run goes
// on from there, and the saved level number is neither used nor changed.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_database.h"
#include "game_player/game_player.h"

namespace {

using Kestova::GameController;

class PlayFromLevel : public ::testing::Test {
protected:
    // Differs from the first level, so a run that fell back to the saved number shows at once:
    // level 1 is asked for and 2 would open.
    static constexpr int kSavedLevel = 2;
    engine::World world;
    engine::SaveStore store;
    // Built from world and store, so it is declared after them and destroyed before them.
    kestova_tools::GamePlayer player{world, store};

    void SetUp() override {
        world.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
    }
    void TearDown() override {
        // The starting level is static state that outlives the fixture; zero clears it for the
        // next test.
        GameController::PlayFromLevel(0);
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        // The store is a member of the fixture, so the global pointer to it must be dropped before
        // it is destroyed.
        engine::SaveStore::SetMain(nullptr);
    }
    int Saved() { return store.GetSaveObject<Kestova::SimpleIntSave>(GameController::LEVEL_NUMBER_HASH)->Value(); }
};

TEST_F(PlayFromLevel, every_level_starts_cleanly_and_the_saved_level_stays) {
    ASSERT_TRUE(player.LoadScene(kSavedLevel));
    const int levels = GameController::LevelDatabase()->LevelsAmount();
    for (int number = 1; number <= levels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        // A new capture for each level, so an error is counted against the level that logged it.
        engine::LogCapture log;
        GameController::PlayFromLevel(number);
        // The saved number is passed even though another level should open. With number 3, level 3
        // opens, skipping moves the run to 4, and the store still holds 2.
        ASSERT_TRUE(player.OpenLevel(kSavedLevel));
        EXPECT_EQ(Kestova::LevelController::GetLevel(), GameController::LevelDatabase()->GetLevel(number));
        EXPECT_EQ(GameController::CurrentLevelNumber(), number);
        GameController::SkipLevel();
        EXPECT_EQ(GameController::CurrentLevelNumber(), number + 1) << "the run goes on from there";
        EXPECT_EQ(Saved(), kSavedLevel);
        // The first text is taken only when the count is above zero, as front() on an empty list
        // is undefined.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << (log.Count(engine::LogLevel::Error)
                                                                  ? log.Texts(engine::LogLevel::Error).front()
                                                                  : "");
    }
    // The loop leaves the run one past the last level, so getting 2 here shows that the number
    // came from the store again.
    GameController::PlayFromLevel(0);
    ASSERT_TRUE(player.OpenLevel(kSavedLevel));
    EXPECT_EQ(GameController::CurrentLevelNumber(), kSavedLevel) << "without it the saved number is the level";
}

}  // namespace
