// Linked into every test executable: registers the game's kinds before any
// test runs, as the app does at start-up.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "game_player/level_check_data.h"

namespace {

class GameTypesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Kestova::RegisterGameTypes();
        kestova_tools::RegisterLevelCheckType();  // the levels' check files, which the scenario tests play
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GameTypesEnvironment);

}  // namespace
