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

// A part button: down `at` seconds after PLAY, or once the vehicle reaches
// world x `x` when that is given; up `hold` seconds later (0: a tap).
struct CheckPress {
    const Kestova::RoverPart* part = nullptr;
    float at = 0.0f;
    float x = kNoX;
    float hold = 0.0f;
    static constexpr float kNoX = -1e30f;
    bool ByPosition() const { return x > kNoX; }
    void Reflect(engine::Fields& f) { f("part", part)("at", at)("x", x)("hold", hold); }
};

struct CheckBuild {
    std::string name;
    std::vector<CheckMount> mount;     // wrong builds: empty means the intended mounts
    std::vector<const Kestova::RoverPart*> without;  // left off the intended mounts, one each
    std::vector<CheckPress> presses;   // wrong builds: empty means the intended presses
    bool fire = true;                  // false: no button is ever pressed
    void Reflect(engine::Fields& f) {
        f("name", name)("mount", mount)("without", without)("presses", presses)("fire", fire);
    }
};

class LevelCheck : public engine::Asset {
public:
    const Kestova::Level* level = nullptr;
    CheckBuild intended;
    std::vector<CheckBuild> wrong;
    float minSeconds = 5.0f;  // the intended drive's finish time, from PLAY
    float maxSeconds = 20.0f;
    float minWindow = 0.5f;   // seconds every intended press may move and still finish
    void Reflect(engine::Fields& f) override {
        f("level", level)("intended", intended)("wrong", wrong)("minSeconds", minSeconds)("maxSeconds", maxSeconds)(
            "minWindow", minWindow);
    }
};

// Registers LevelCheck with the asset loader (after the game's own kinds).
void RegisterLevelCheckType();

// "levels/level_03" -> "levels/checks/level_03", where the level's check file lives.
std::string CheckNameFor(const std::string& levelName);
// The check file of that level; null (logged by the loader) when missing or broken.
const LevelCheck* LoadCheckFor(const Kestova::Level& level);

// The intended build's mounts and presses for a wrong build, with its changes applied.
std::vector<CheckMount> MountsOf(const LevelCheck& check, const CheckBuild& build);
std::vector<CheckPress> PressesOf(const LevelCheck& check, const CheckBuild& build);

}  // namespace kestova_tools
