#pragma once
// What the level checker proves about one level, kept beside the level as a
// data asset ("asset": "LevelCheck", levels/checks/<level file name>): the
// intended build with its button presses, which must finish, and the wrong
// builds, which must not. The game never loads these files.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/data/fields.h"
#include "game/flow/level.h"
#include "game/flow/rover_part.h"

namespace kestova_tools {

// A tray part onto the mount point of that index.
struct CheckMount {
    const Kestova::RoverPart* part = nullptr;
    int slot = 0;
    void Reflect(engine::Fields& f) { f("part", part)("slot", slot); }
};

// A part button: down `at` seconds after the tap on PLAY, up `hold` seconds
// later (0: a tap). `x` (a press by vehicle position) is read only to refuse it.
struct CheckPress {
    const Kestova::RoverPart* part = nullptr;
    float at = 0.0f;
    float hold = 0.0f;
    float x = kNoX;
    static constexpr float kNoX = -1e30f;
    void Reflect(engine::Fields& f) { f("part", part)("at", at)("hold", hold)("x", x); }
};

struct CheckBuild {
    std::string name;
    std::vector<CheckMount> mount;     // wrong builds: empty means the intended mounts
    std::vector<CheckPress> presses;   // wrong builds: empty means the intended presses
    bool fire = true;                  // false: no button is ever pressed
    std::vector<const Kestova::RoverPart*> without;  // read only to refuse it: a build leaving a point free
    void Reflect(engine::Fields& f) {
        f("name", name)("mount", mount)("presses", presses)("fire", fire)("without", without);
    }
};

class LevelCheck : public engine::Asset {
public:
    // The widest tightest window a level past the tutorials may have.
    static constexpr float kWidestWindow = 1.5f;

    const Kestova::Level* level = nullptr;
    std::string teaches;      // a short phrase: what the level asks of the player
    bool tutorial = false;    // the no-skill strategies are reported, not failed
    CheckBuild intended;
    std::vector<CheckBuild> wrong;
    float minSeconds = 5.0f;  // the intended drive's finish time, from PLAY
    float maxSeconds = 20.0f;
    float minWindow = 0.4f;   // the tightest intended press window, seconds, lies in [minWindow, maxWindow]
    float maxWindow = kWidestWindow;
    void Reflect(engine::Fields& f) override {
        f("level", level)("teaches", teaches)("tutorial", tutorial)("intended", intended)("wrong", wrong);
        f("minSeconds", minSeconds)("maxSeconds", maxSeconds)("minWindow", minWindow)("maxWindow", maxWindow);
    }
};

// Registers LevelCheck with the asset loader (after the game's own kinds).
void RegisterLevelCheckType();

// "levels/level_03" -> "levels/checks/level_03", where the level's check file lives.
std::string CheckNameFor(const std::string& levelName);
// The check file of that level; null (logged by the loader) when missing or broken.
const LevelCheck* LoadCheckFor(const Kestova::Level& level);
// What the file says that the checker cannot play: presses by position,
// `without`, bad times, ranges upside down. Empty when it can be played.
std::vector<std::string> CheckFileErrors(const LevelCheck& check);

// A wrong build's mounts and presses: the intended ones where it gives none.
std::vector<CheckMount> MountsOf(const LevelCheck& check, const CheckBuild& build);
std::vector<CheckPress> PressesOf(const LevelCheck& check, const CheckBuild& build);

}  // namespace kestova_tools
