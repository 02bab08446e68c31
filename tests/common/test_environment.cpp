// Linked into every test executable: registers the game's kinds and points
// assets and fonts at the build's data folder (the checkout's assets) before
// any test runs, as the app does at start-up.
#include <gtest/gtest.h>

#include "engine/platform/data_paths.h"
#include "game/game_types.h"
#include "game_player/level_check_data.h"

namespace {

class GameTypesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Kestova::RegisterGameTypes();
        engine::DataPaths data = engine::FindDataPaths(KESTOVA_SOURCE_DIR "/assets", engine::ProgramDataDirectory());
        ASSERT_TRUE(data.ok()) << data.error;
        engine::UseDataPaths(data);
        kestova_tools::RegisterLevelCheckType();  // the levels' check files, which the scenario tests play
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GameTypesEnvironment);

}  // namespace
