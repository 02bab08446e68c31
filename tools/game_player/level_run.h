#pragma once
// One attempt at a level with one build from its check file, played through
// the tray and the buttons: open the level, drag each part on, press PLAY,
// drive with the presses.
#include <string>

#include "game_player/game_player.h"
#include "game_player/level_check_data.h"

namespace kestova_tools {

struct BuildRun {
    DriveOutcome drive;
    bool playShown = false;  // every point was taken, so PLAY showed
    std::string problem;     // a part that would not mount, PLAY hidden, a press that could not be made
};

// Seconds a drive may last before it counts as still driving.
constexpr float kDriveLimit = 40.0f;

// The build's presses as the player makes them.
std::vector<ButtonPress> PlayerPresses(const LevelCheck& check, const CheckBuild& build);

// Plays `build` on level `number` with `presses` (null: the build's own).
// A build that leaves PLAY hidden is one no player can drive: it is not
// driven, and `problem` says so.
BuildRun RunBuild(GamePlayer& player, int number, const LevelCheck& check, const CheckBuild& build,
                  const std::vector<ButtonPress>* presses = nullptr);

}  // namespace kestova_tools
