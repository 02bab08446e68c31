// The browser back-end: the Vibration API's lengths made from the haptic
// requests, against a recording stand-in for navigator.vibrate.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/browser_vibration.h"
#include "game/core/browser_haptic_wrapper.h"
#include "game/core/haptic.h"

namespace {

using Kestova::BrowserHapticWrapper;
using Kestova::HapticEvent;
using Kestova::HapticPattern;

// The lengths are milliseconds, buzz and pause by turns, and the first is a buzz. A pattern that
// starts late therefore needs a leading 0.
struct PatternCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<HapticEvent> events;  // intensity, sharpness, start, duration
    std::vector<int> lengths;
};

class BrowserPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(BrowserPatterns, become_buzz_and_pause_lengths_without_strengths) {
    EXPECT_EQ(BrowserHapticWrapper::Convert({"p", GetParam().events}), GetParam().lengths);
}

// In the gap case the first event ends at 0.1 s and the next starts at 0.3 s, which leaves a pause
// of 200. An overlapping event still counts with its full length: 100 + 200 = 300, not the 250
// between the first start and the last end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserPatterns,
    ::testing::Values(
        PatternCase{"light", Kestova::Haptic::PATTERN_LIGHT.Pattern, {300}},
        PatternCase{"a_gap_is_a_pause", {{1.0f, 0, 0.0f, 0.1f}, {0.2f, 0, 0.3f, 0.1f}}, {100, 200, 100}},
        // Back to back (or overlapping) events are one buzz: the API has no strengths to tell them apart.
        PatternCase{"back_to_back_events_join", {{1.0f, 0, 0.0f, 0.1f}, {0.3f, 0, 0.05f, 0.2f}}, {300}},
        PatternCase{"a_late_first_event_starts_with_an_empty_buzz", {{1.0f, 0, 0.25f, 0.1f}}, {0, 250, 100}},
        PatternCase{"no_events", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class BrowserHaptics : public ::testing::Test {
protected:
    // Declared before the wrapper, whose callback writes into it.
    std::vector<std::vector<int>> sent;
    BrowserHapticWrapper wrapper{[this](std::span<const int> lengths) {
        // Copied, because a span does not own its numbers and they may be gone after the call.
        sent.emplace_back(lengths.begin(), lengths.end());
        return true;
    }};
};

TEST_F(BrowserHaptics, a_single_buzz_is_its_length_in_whole_milliseconds) {
    wrapper.Play(0.12f, 0.6f);
    // The half millisecond is lost: 50.5 becomes 50. An intensity of 0 still buzzes, as strengths
    // play no part here.
    wrapper.Play(0.0505f, 0.0f);
    EXPECT_EQ(sent, (std::vector<std::vector<int>>{{120}, {50}}));
}

TEST_F(BrowserHaptics, registered_patterns_play_by_id_and_the_first_of_an_id_stays) {
    wrapper.RegisterPattern({"tap", {{1.0f, 0, 0.0f, 0.04f}}});
    wrapper.RegisterPattern({"tap", {{1.0f, 0, 0.0f, 0.5f}}});
    wrapper.Play(std::string("tap"));
    wrapper.Play(std::string("unknown"));
    // 40 and not 500 shows that the second registration changed nothing, and the unknown id sent
    // nothing.
    EXPECT_EQ(sent, (std::vector<std::vector<int>>{{40}}));
}

TEST(BrowserHapticFailures, a_throwing_browser_call_is_logged_and_goes_no_further) {
    // The return type is spelled out because a body that only throws would be deduced as void.
    BrowserHapticWrapper wrapper([](std::span<const int>) -> bool { throw std::runtime_error("no vibrator"); });
    wrapper.RegisterPattern({"tap", {{1.0f, 0, 0.0f, 0.04f}}});
    engine::LogCapture log;
    wrapper.Play(0.1f, 1.0f);
    wrapper.Play(std::string("tap"));
    std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    // Two failed calls with two lines each, the operation's message and then the error, so the
    // messages stand at 0 and 2.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "[Haptic]: Failed to play haptic!");
    EXPECT_EQ(errors[2], "[Haptic]: Failed to play pattern with ID: tap!");
}

// Natively there is no navigator: the facade never picks the browser back-end there.
TEST(BrowserVibrationNatively, is_not_available_and_vibrates_nothing) {
    // A request that is not empty, so the refusal below cannot come from missing lengths.
    const int lengths[] = {100};
    EXPECT_FALSE(engine::BrowserVibration::Available());
    EXPECT_FALSE(engine::BrowserVibration::Vibrate(lengths));
}

}  // namespace
