/*
 * Turns a level's name into its check asset and the check into the mounts and presses to play.
 * CheckFileErrors gathers every complaint as text instead of stopping at the first, going through
 * the intended build and then each wrong one. MountsOf and PressesOf fill what a wrong build
 * leaves empty from the intended build, and PressesOf builds on the mounts that MountsOf settles
 * on.
 */
#include "game_player/level_check_data.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/data/assets.h"

namespace kestova_tools {

void RegisterLevelCheckType() { engine::TypeRegistry::Get().AddAsset<LevelCheck>("LevelCheck"); }

std::string CheckNameFor(const std::string& levelName) {
    const auto slash = levelName.rfind('/');
    // A name with no slash is placed under levels: "level_03" becomes "levels/checks/level_03".
    if (slash == std::string::npos) return "levels/checks/" + levelName;
    return levelName.substr(0, slash) + "/checks/" + levelName.substr(slash + 1);
}

const LevelCheck* LoadCheckFor(const Kestova::Level& level) {
    return engine::Assets::Main().Load<LevelCheck>(CheckNameFor(level.assetName()));
}

namespace {

void BuildErrors(const CheckBuild& build, const std::string& label, std::vector<std::string>& out) {
    if (!build.without.empty())
        out.push_back(label + ": `without` is gone (it leaves a point free, so PLAY never shows); list the whole "
                              "build under `mount`");
    for (std::size_t i = 0; i < build.presses.size(); ++i) {
        const CheckPress& p = build.presses[i];
        const std::string which = label + ", press " + std::to_string(i + 1);
        if (p.x != CheckPress::kNoX) out.push_back(which + ": presses by vehicle position (`x`) are gone; give `at`");
        if (!p.part) out.push_back(which + ": no part");
        // The comparisons are negated so that NaN, which fails both, is reported too; infinity
        // passes them and needs isfinite.
        if (!(p.at >= 0.0f) || !(p.hold >= 0.0f) || !std::isfinite(p.at) || !std::isfinite(p.hold))
            out.push_back(which + ": `at` and `hold` must be seconds of 0 or more");
    }
    for (const CheckMount& m : build.mount)
        if (!m.part) out.push_back(label + ": a mount with no part");
}

}  // namespace

std::vector<std::string> CheckFileErrors(const LevelCheck& check) {
    std::vector<std::string> out;
    if (!check.level) out.push_back("no `level`");
    BuildErrors(check.intended, "the intended build", out);
    for (const CheckBuild& w : check.wrong) BuildErrors(w, "'" + w.name + "'", out);
    if (!(check.minSeconds <= check.maxSeconds)) out.push_back("minSeconds is over maxSeconds");
    if (!(check.minWindow <= check.maxWindow)) out.push_back("minWindow is over maxWindow");
    // The small slack absorbs float rounding: a limit of 1.5 passes, 1.6 is refused.
    if (!check.tutorial && check.maxWindow > LevelCheck::kWidestWindow + 1e-4f)
        out.push_back("maxWindow over 1.5 s is for tutorials only");
    return out;
}

std::vector<CheckMount> MountsOf(const LevelCheck& check, const CheckBuild& build) {
    return build.mount.empty() ? check.intended.mount : build.mount;
}

std::vector<CheckPress> PressesOf(const LevelCheck& check, const CheckBuild& build) {
    // Comes first, so a build with `fire` off gets no presses even when it lists some.
    if (!build.fire) return {};
    if (!build.presses.empty()) return build.presses;
    // The intended presses on a build that left a kind in the tray: that kind has no button to press.
    std::vector<CheckPress> presses = check.intended.presses;
    const std::vector<CheckMount> mounts = MountsOf(check, build);
    auto mounted = [&](const Kestova::RoverPart* part) {
        if (std::any_of(mounts.begin(), mounts.end(), [&](const CheckMount& m) { return m.part == part; })) return true;
        // A pre-placed part has a button without being mounted, so the level's own parts count as
        // well.
        if (!check.level) return false;
        const auto& parts = check.level->Parts();
        return std::any_of(parts.begin(), parts.end(),
                           [&](const auto& p) { return p.IsPlacedAlready() && p.Part() == part; });
    };
    // With intended presses A at 1 s and B at 2 s, a wrong build that mounts only A keeps just A's
    // press, unless B is pre-placed.
    std::erase_if(presses, [&](const CheckPress& p) { return !mounted(p.part); });
    return presses;
}

}  // namespace kestova_tools
