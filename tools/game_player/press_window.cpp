/*
 * Finds the times around an authored press at which a drive still finishes, by playing the drive
 * again through a callback, and words the result as one line of text. SweepPress steps away from
 * the authored time, first later and then earlier, and records a finish flag per step index; once
 * both directions have stopped, it splits the finishing indices into runs. The run holding index 0
 * becomes the window, the others islands, and what lies between two runs a hole. Describe only
 * formats these fields.
 */
#include "game_player/press_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace kestova_tools {

namespace {

std::string Span(const TimeSpan& s) {
    char text[32];
    if (s.to - s.from < 1e-3f) std::snprintf(text, sizeof text, "%.2f", s.from);
    else std::snprintf(text, sizeof text, "%.2f-%.2f", s.from, s.to);
    return text;
}

std::string Spans(const std::vector<TimeSpan>& spans) {
    std::string out;
    for (const TimeSpan& s : spans) out += (out.empty() ? "" : " ") + Span(s);
    return out;
}

}  // namespace

std::string PressWindow::Describe() const {
    char head[80];
    if (holdsAt)
        std::snprintf(head, sizeof head, "%.2f in %s (%.2f s)", at, Span(window).c_str(), Width());
    else
        std::snprintf(head, sizeof head, "%.2f does not finish", at);
    std::string out = head;
    if (unneededFrom >= 0.0f) {
        char text[64];
        std::snprintf(text, sizeof text, "; not needed from %.2f (the drive is over before it)", unneededFrom);
        out += text;
    }
    if (!islands.empty()) out += "; islands " + Spans(islands);
    if (!holes.empty()) out += "; holes " + Spans(holes);
    out += "; swept " + Span(swept);
    if (stoppedEarly || stoppedLate)
        out += std::string(", stopped ") + (stoppedEarly ? "early" : "") + (stoppedEarly && stoppedLate ? " and " : "") +
               (stoppedLate ? "late" : "") + " after a second without a finish";
    return out;
}

PressWindow SweepPress(float at, PressTry atResult, const SweepLimits& limits,
                       const std::function<PressTry(float)>& run) {
    PressWindow w;
    w.at = at;
    std::map<int, bool> finishes;  // step index from `at` -> finished
    finishes[0] = atResult.finished;
    // Counted in whole steps, so 1.0 s at 0.05 s gives 20 misses in a row; at least 1, or a
    // direction would stop even after a try that finished.
    const int giveUpSteps = std::max(1, static_cast<int>(std::lround(limits.giveUp / limits.step)));
    // Multiplying out from `at` instead of adding steps up keeps rounding errors from piling up
    // with the distance.
    const auto time = [&](int k) { return at + static_cast<float>(k) * limits.step; };

    // Later: a press the drive never reaches gives the same drive at every later time.
    int misses = atResult.finished ? 0 : 1;
    int k = 1;
    if (!atResult.reached) {
        if (atResult.finished) w.unneededFrom = at;
        k = 0;  // nothing later to try
    } else {
        for (; time(k) <= limits.latest + 1e-4f; ++k) {
            const PressTry r = run(time(k));
            if (!r.reached) {
                if (r.finished) {
                    w.unneededFrom = time(k);
                    // Recorded as a finish so that the window can extend to `unneededFrom`, which
                    // level_check compares to treat the window as open-ended.
                    finishes[k] = true;
                }
                break;
            }
            finishes[k] = r.finished;
            misses = r.finished ? 0 : misses + 1;
            if (misses >= giveUpSteps) {
                // Set only if another step would still have fit under the limit; running out of
                // range is not a stop.
                w.stoppedLate = time(k + 1) <= limits.latest + 1e-4f;
                break;
            }
        }
    }
    misses = atResult.finished ? 0 : 1;
    for (k = -1; time(k) >= limits.earliest - 1e-4f; --k) {
        const PressTry r = run(time(k));
        finishes[k] = r.finished;
        misses = r.finished ? 0 : misses + 1;
        if (misses >= giveUpSteps) {
            w.stoppedEarly = time(k - 1) >= limits.earliest - 1e-4f;
            break;
        }
    }
    w.swept = {time(finishes.begin()->first), time(finishes.rbegin()->first)};

    // Runs of finishing step indices, in time order.
    std::vector<std::pair<int, int>> runs;
    for (const auto& [index, finished] : finishes) {
        if (!finished) continue;
        // With `at` 2.40 and step 0.05, finishing indices -2 to 1 and 4 give the window 2.30-2.45,
        // the island 2.60 and the hole 2.50-2.55.
        if (!runs.empty() && runs.back().second == index - 1) runs.back().second = index;
        else runs.push_back({index, index});
    }
    w.holdsAt = atResult.finished;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TimeSpan span{time(runs[r].first), time(runs[r].second)};
        if (runs[r].first <= 0 && runs[r].second >= 0) w.window = span;
        else w.islands.push_back(span);
        if (r > 0) w.holes.push_back({time(runs[r - 1].second + 1), time(runs[r].first - 1)});
    }
    // No run holds index 0 then, so the window would otherwise sit at 0.00 instead of the authored
    // time.
    if (!w.holdsAt) w.window = {at, at};
    return w;
}

}  // namespace kestova_tools
