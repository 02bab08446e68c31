#pragma once
// The window of one press: the times it may go down at and the drive still
// finish, found by trying it every `step` seconds on both sides of the
// authored time. The finishing times need not form one interval: the window
// is the run of them that holds the authored time; other runs are islands,
// the gaps between runs holes.
#include <functional>
#include <string>
#include <vector>

namespace kestova_tools {

struct TimeSpan {
    float from = 0.0f;
    float to = 0.0f;
};

// One try of the press at a time.
struct PressTry {
    bool finished = false;
    bool reached = true;  // false: the drive was over before the press was due
};

struct PressWindow {
    float at = 0.0f;        // the authored time
    TimeSpan window;        // the run of finishing times holding `at` (from == to: `at` alone)
    bool holdsAt = false;   // `at` itself finishes
    std::vector<TimeSpan> islands;  // other runs of finishing times
    std::vector<TimeSpan> holes;    // non-finishing times between the first and the last finishing one
    TimeSpan swept;         // the times tried
    bool stoppedEarly = false;  // earlier times not tried after a long run of non-finishing ones
    bool stoppedLate = false;   // later times not tried after a long run of non-finishing ones
    // From this time on the drive is over before the press: it finishes without it (>= 0), or not at all.
    float unneededFrom = -1.0f;
    float Width() const { return window.to - window.from; }
    // "2.40 in 2.10-2.85 (0.75 s); islands 4.80; holes 3.10-3.40; swept 1.10-3.85, stopped late after 1 s"
    std::string Describe() const;
};

struct SweepLimits {
    float earliest = 0.0f;  // no try before this (the buttons take a finger)
    float latest = 40.0f;   // nor after this
    float step = 0.05f;
    float giveUp = 1.0f;    // seconds of non-finishing times after which a direction stops
};

// Tries the press at `at` and every step away from it; `run` plays the drive with the press at that time.
// `atResult` is what the authored time gave (not tried again).
PressWindow SweepPress(float at, PressTry atResult, const SweepLimits& limits,
                       const std::function<PressTry(float)>& run);

}  // namespace kestova_tools
