// The press window sweep on made-up drives: which times finish is given as a
// set, so the window, islands, holes and the bounds of the sweep are known.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/case_names.h"
#include "game_player/press_window.h"

namespace {

using kestova_tools::PressTry;
using kestova_tools::SweepLimits;
using kestova_tools::SweepPress;
using kestova_tools::TimeSpan;

struct Finishing {
    std::vector<TimeSpan> spans;  // the press times that finish
    float overAt = 1e9f;          // the drive ends before a press this late (finishing when `overFinishes`)
    bool overFinishes = false;
    PressTry operator()(float t) const {
        if (t >= overAt - 1e-3f) return {overFinishes, false};
        for (const TimeSpan& s : spans)
            if (t >= s.from - 1e-3f && t <= s.to + 1e-3f) return {true, true};
        return {false, true};
    }
};

struct Case {
    const char* name;
    Finishing drive;
    float at;
    TimeSpan window;
    std::vector<TimeSpan> islands;
    std::vector<TimeSpan> holes;
    TimeSpan swept;
    bool stoppedEarly, stoppedLate;
    float unneededFrom;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    // One run of finishing times, a second apart from nothing: both sides stop after a second of misses.
    {"one interval", {{{2.0f, 2.6f}}}, 2.3f, {2.0f, 2.6f}, {}, {}, {1.0f, 3.6f}, true, true, -1.0f},
    // A narrow window with an island past a short gap: the window is the run holding the press, not the envelope.
    {"window with an island", {{{4.15f, 4.30f}, {4.80f, 4.80f}}}, 4.20f, {4.15f, 4.30f}, {{4.80f, 4.80f}},
     {{4.35f, 4.75f}}, {3.15f, 5.80f}, true, true, -1.0f},
    // An island on the early side, then the buttons' first moment ends the sweep.
    {"island before, limited by the earliest press", {{{0.6f, 0.7f}, {1.0f, 1.5f}}}, 1.2f, {1.0f, 1.5f},
     {{0.6f, 0.7f}}, {{0.75f, 0.95f}}, {0.5f, 2.5f}, false, true, -1.0f},
    // An island more than a second of misses away is not found; the sweep says it stopped.
    {"island beyond the give-up", {{{3.0f, 3.2f}, {4.5f, 4.6f}}}, 3.1f, {3.0f, 3.2f}, {}, {}, {2.0f, 4.2f}, true,
     true, -1.0f},
    // From 6 s on the drive is over before the press and still finishes: the press is not needed.
    {"not needed late", {{{5.0f, 10.0f}}, 6.0f, true}, 5.5f, {5.0f, 6.0f}, {}, {}, {4.0f, 6.0f}, true, false, 6.0f},
    // The drive ends in a loss before a late press: nothing later is tried, no bound claimed.
    {"over before a late press", {{{5.0f, 5.5f}}, 5.6f, false}, 5.2f, {5.0f, 5.5f}, {}, {}, {4.0f, 5.55f}, true,
     false, -1.0f},
};

class PressWindowSweep : public ::testing::TestWithParam<Case> {};

void ExpectSpans(const std::vector<TimeSpan>& got, const std::vector<TimeSpan>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].from, want[i].from, 1e-3f) << what << " " << i;
        EXPECT_NEAR(got[i].to, want[i].to, 1e-3f) << what << " " << i;
    }
}

TEST_P(PressWindowSweep, finds_the_window_holding_the_press) {
    const Case& c = GetParam();
    SweepLimits limits;
    limits.earliest = 0.48f;
    const auto w = SweepPress(c.at, c.drive(c.at), limits, c.drive);
    ASSERT_TRUE(w.holdsAt);
    EXPECT_NEAR(w.window.from, c.window.from, 1e-3f);
    EXPECT_NEAR(w.window.to, c.window.to, 1e-3f);
    ExpectSpans(w.islands, c.islands, "islands");
    ExpectSpans(w.holes, c.holes, "holes");
    EXPECT_NEAR(w.swept.from, c.swept.from, 1e-3f);
    EXPECT_NEAR(w.swept.to, c.swept.to, 1e-3f);
    EXPECT_EQ(w.stoppedEarly, c.stoppedEarly);
    EXPECT_EQ(w.stoppedLate, c.stoppedLate);
    EXPECT_NEAR(w.unneededFrom, c.unneededFrom, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drives, PressWindowSweep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return kestova_test::CaseName(info.param.name); });

}  // namespace
