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
    std::string problem;     // a part that would not mount, a press that could not be made
};

// Seconds a drive may last before it counts as stalled.
constexpr float kDriveLimit = 40.0f;

// The build's presses as the player makes them.
std::vector<ButtonPress> PlayerPresses(const LevelCheck& check, const CheckBuild& build);

// Plays `build` on level `number` with `presses` (null: the build's own). A
// build that leaves a point free cannot show PLAY; the vehicle is then
// launched as PLAY would, so the drive shows what the missing part does.
BuildRun RunBuild(GamePlayer& player, int number, const LevelCheck& check, const CheckBuild& build,
                  const std::vector<ButtonPress>* presses = nullptr);

}  // namespace kestova_tools
