#pragma once
// What the tests of this folder share: their scripts, the program's headless
// arguments, and reading the save it leaves. testing_support::GameProgram runs
// the program, testing_support::SaveTestDir gives each test its folder.
#include <filesystem>
#include <string>
#include <vector>

#include "common/game_program.h"
#include "engine/save/save_test_dir.h"

namespace game_process {

// A script of tests/process/scripts by file name.
std::filesystem::path Script(const std::string& name);

// What a save file shows of the player's progress.
struct SavedProgress {
    bool readable = false;  // a JSON save file of this game's layout
    bool complete = false;  // the level, coin and audio records are all there with their fields
    int level = 0;
    int coins = 0;          // kept: the coin amount less the coins of an unfinished attempt, plus a reward owed
    std::string problem;  // why not readable or not complete
};
SavedProgress ReadProgress(const std::string& saveFileText);

// Lines of the game's output that report a problem with the save ("warning: [Save] ...", "error: [Save] ...").
std::vector<std::string> SaveProblems(const std::string& output);

// Standard headless arguments: --headless --save-dir DIR [--script FILE] plus extra.
std::vector<std::string> HeadlessArgs(const std::filesystem::path& saveDir, const std::filesystem::path& script,
                                      std::vector<std::string> extra = {});

}  // namespace game_process
