#include "game_player/no_skill_strategies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game_player/level_run.h"

namespace kestova_tools {

namespace {

// A masher's pace is not a clock's: at exactly ten taps a second a tap's release could fall on the frame a
// cooldown ends and start it again, so no second burn ever came, while a real masher's next tap fires one.
// Several paces, and one that drifts, try what a hand does.
constexpr float kMashPeriods[] = {0.1f, 0.125f, 0.15f, 0.2f, 0.3f};
constexpr float kGap = 2.0f * GamePlayer::kFrame;  // one finger: down one frame, up the next

// A kind whose effect lasts only while its button is down (the fan); taps fire the others.
bool Held(const Kestova::RoverPart* part) { return !part->IsToggle() && !part->HasCooldown(); }

std::string Short(const Kestova::RoverPart* part) {
    const std::string& name = part->assetName();
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool Same(const std::vector<ButtonPress>& a, const std::vector<ButtonPress>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.part == y.part && std::abs(x.at - y.at) < 1e-4f && std::abs(x.hold - y.hold) < 1e-4f;
           });
}

}  // namespace

std::vector<Strategy> NoSkillStrategies(const LevelCheck& check, float fingerFrom, float until) {
    // The kinds with a button on the intended build, in mount order, the level's pre-placed parts after.
    std::vector<const Kestova::RoverPart*> kinds;
    const auto add = [&](const Kestova::RoverPart* part) {
        if (part && part->HasButton() && std::find(kinds.begin(), kinds.end(), part) == kinds.end())
            kinds.push_back(part);
    };
    for (const CheckMount& m : check.intended.mount) add(m.part);
    if (check.level)
        for (const auto& p : check.level->Parts())
            if (p.IsPlacedAlready()) add(p.Part());

    std::vector<Strategy> out;
    out.push_back({"no presses", {}});
    if (!kinds.empty()) {
        // Taps first, then the first held kind held to the end: the finger stays on it.
        Strategy once{"every button once", {}};
        float t = fingerFrom;
        const auto held = std::find_if(kinds.begin(), kinds.end(), Held);
        for (const auto* kind : kinds)
            if (kind != (held == kinds.end() ? nullptr : *held)) {
                once.presses.push_back({kind, t, 0.0f});
                t += kGap;
            }
        if (held != kinds.end()) once.presses.push_back({*held, t, until});
        out.push_back(once);

        for (float pace : kMashPeriods) {
            char name[48];
            std::snprintf(name, sizeof name, "mash every button, %.1f a second", 1.0f / pace);
            Strategy mash{name, {}};
            // Each kind in turn within the period; more kinds than fit stretch it (one finger).
            const float offset = std::max(kGap, pace / static_cast<float>(kinds.size()));
            const float period = std::max(pace, offset * static_cast<float>(kinds.size()));
            for (float start = fingerFrom; start < until; start += period)
                for (std::size_t j = 0; j < kinds.size(); ++j)
                    mash.presses.push_back({kinds[j], start + static_cast<float>(j) * offset, 0.0f});
            out.push_back(mash);
        }
        // A hand tiring: the gaps between taps grow from a tenth of a second to a third.
        Strategy tiring{"mash every button, slowing", {}};
        float gap = 0.1f;
        for (float start = fingerFrom; start < until; start += gap, gap = std::min(gap * 1.07f, 0.34f))
            for (std::size_t j = 0; j < kinds.size(); ++j)
                tiring.presses.push_back({kinds[j], start + static_cast<float>(j) * kGap, 0.0f});
        out.push_back(tiring);
    }
    for (const auto* kind : kinds) {
        if (!kind->IsToggle()) out.push_back({Short(kind) + " held alone", {{kind, fingerFrom, until}}});
        out.push_back({Short(kind) + (kind->IsToggle() ? " switched on alone" : " tapped once alone"),
                       {{kind, fingerFrom, 0.0f}}});
    }
    const std::vector<ButtonPress> intended = PlayerPresses(check, check.intended);
    for (const auto* kind : kinds) {
        Strategy never{Short(kind) + " never pressed", intended};
        std::erase_if(never.presses, [&](const ButtonPress& p) { return p.part == kind; });
        out.push_back(never);
    }
    // Only what differs from the intended play and from each other.
    std::vector<Strategy> distinct;
    for (Strategy& s : out)
        if (!Same(s.presses, intended) &&
            std::none_of(distinct.begin(), distinct.end(), [&](const Strategy& d) { return Same(d.presses, s.presses); }))
            distinct.push_back(std::move(s));
    return distinct;
}

}  // namespace kestova_tools
