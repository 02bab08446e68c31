#include "game_player/level_check_data.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/data/assets.h"

namespace kestova_tools {

void RegisterLevelCheckType() { engine::TypeRegistry::Get().AddAsset<LevelCheck>("LevelCheck"); }

std::string CheckNameFor(const std::string& levelName) {
    const auto slash = levelName.rfind('/');
    if (slash == std::string::npos) return "levels/checks/" + levelName;
    return levelName.substr(0, slash) + "/checks/" + levelName.substr(slash + 1);
}

const LevelCheck* LoadCheckFor(const Kestova::Level& level) {
    return engine::Assets::Main().Load<LevelCheck>(CheckNameFor(level.assetName()));
}

std::vector<CheckMount> MountsOf(const LevelCheck& check, const CheckBuild& build) {
    std::vector<CheckMount> mounts = build.mount.empty() ? check.intended.mount : build.mount;
    for (const Kestova::RoverPart* part : build.without) {
        auto it = std::find_if(mounts.begin(), mounts.end(), [part](const CheckMount& m) { return m.part == part; });
        if (it != mounts.end()) mounts.erase(it);
    }
    return mounts;
}

std::vector<CheckPress> PressesOf(const LevelCheck& check, const CheckBuild& build) {
    if (!build.fire) return {};
    std::vector<CheckPress> presses = build.presses.empty() ? check.intended.presses : build.presses;
    // A kind left off entirely (and not pre-placed by the level) has no button to press.
    const std::vector<CheckMount> mounts = MountsOf(check, build);
    auto mounted = [&](const Kestova::RoverPart* part) {
        if (std::any_of(mounts.begin(), mounts.end(), [&](const CheckMount& m) { return m.part == part; })) return true;
        if (!check.level) return false;
        const auto& parts = check.level->Parts();
        return std::any_of(parts.begin(), parts.end(),
                           [&](const auto& p) { return p.IsPlacedAlready() && p.Part() == part; });
    };
    std::erase_if(presses, [&](const CheckPress& p) { return !mounted(p.part); });
    return presses;
}

}  // namespace kestova_tools
