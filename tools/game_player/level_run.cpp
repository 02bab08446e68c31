/*
 * Plays one build from opening the level to the end of its drive, stopping at the first step that
 * fails. Such an early return leaves `drive` at its defaults, whose `end` reads TimeUp, so look at
 * `problem` before trusting the outcome.
 */
#include "game_player/level_run.h"

namespace kestova_tools {

std::vector<ButtonPress> PlayerPresses(const LevelCheck& check, const CheckBuild& build) {
    std::vector<ButtonPress> out;
    for (const CheckPress& p : PressesOf(check, build)) out.push_back({p.part, p.at, p.hold});
    return out;
}

BuildRun RunBuild(GamePlayer& player, int number, const LevelCheck& check, const CheckBuild& build,
                  const std::vector<ButtonPress>* presses) {
    BuildRun run;
    if (!player.OpenLevel(number)) {
        run.problem = "the level did not open";
        return run;
    }
    for (const CheckMount& m : MountsOf(check, build))
        if (!player.Mount({m.part, m.slot})) {
            run.problem = "the " + (m.part ? m.part->assetName() : std::string("(none)")) + " would not go on point " +
                          std::to_string(m.slot);
            return run;
        }
    run.playShown = player.PlayShown();
    if (!run.playShown) {
        run.problem = "PLAY does not show (a point is left free), so no player can drive this build";
        return run;
    }
    if (!player.PressPlay()) {
        run.problem = "PLAY did not start the drive";
        return run;
    }
    // Null and empty differ here: null falls back to the build's own presses, while an empty list
    // drives with none. The outcome is kept even when a press could not be made.
    run.drive = player.Drive(presses ? *presses : PlayerPresses(check, build), kDriveLimit);
    if (!run.drive.problem.empty()) run.problem = run.drive.problem;
    return run;
}

}  // namespace kestova_tools
