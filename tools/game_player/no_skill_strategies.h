#pragma once
// The ways to play a level's intended build that need no skill, which a level
// past the tutorials must not let finish: no presses; every button once as
// soon as the buttons take a finger (a held kind, the fan, held to the end);
// every button mashed ten times a second; each button kind held alone to the
// end and tapped alone once at the earliest moment; each kind never pressed
// (the others as intended). Those that equal the intended presses, or an
// earlier strategy, are left out.
#include <string>
#include <vector>

#include "game_player/game_player.h"
#include "game_player/level_check_data.h"

namespace kestova_tools {

struct Strategy {
    std::string name;
    std::vector<ButtonPress> presses;
};

// `fingerFrom`: seconds after PLAY the buttons take a finger; `until`: the end of the drive's time.
std::vector<Strategy> NoSkillStrategies(const LevelCheck& check, float fingerFrom, float until);

}  // namespace kestova_tools
