// The look-ahead limiter at the end of the mix: a loud stretch is turned down
// as a whole (one slowly moving gain for both channels) rather than having its
// wave tops bent, nothing passes the ceiling, and once it is over the signal
// goes through untouched again.
#include "engine/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Limiter;

constexpr int kRate = 48000;

struct Burst {
    const char* name;
    std::function<float(int frame)> left;  // the right channel is the left at a fifth, so it is turned down only by the gain
};

class LimiterBurst : public testing::TestWithParam<Burst> {};

// 0.3 s of the burst, then 1.5 s of a quiet tone, fed frame by frame so the
// gain of every frame can be read.
TEST_P(LimiterBurst, is_turned_down_smoothly_under_the_ceiling_and_let_go_afterwards) {
    Limiter limiter(kRate);
    const int late = limiter.latencyFrames();
    const int loud = kRate * 3 / 10, total = loud + kRate * 3 / 2;
    auto input = [&](int f) {
        const float quiet = 0.2f * std::sin(0.05f * f);
        return f < loud ? GetParam().left(f) : quiet;
    };
    float previousGain = 1.0f, lowest = 1.0f, biggestStep = 0.0f;
    std::vector<float> out(2);
    for (int f = 0; f < total; ++f) {
        out[0] = input(f);
        out[1] = 0.2f * out[0];
        limiter.Process(out.data(), 1);
        ASSERT_LE(std::abs(out[0]), Limiter::kCeiling) << "frame " << f;
        const int source = f - late;  // the frame leaving now
        const float in = source >= 0 ? input(source) : 0.0f;
        // One gain for both channels: the quiet right one is turned down exactly as much.
        if (std::abs(in) > 1e-3f) ASSERT_NEAR(out[1] / out[0], 0.2f, 1e-4f) << "frame " << f;
        biggestStep = std::max(biggestStep, std::abs(limiter.gain() - previousGain));
        lowest = std::min(lowest, limiter.gain());
        previousGain = limiter.gain();
    }
    EXPECT_LT(lowest, 1.0f) << "the burst was loud enough to be turned down";
    // The steepest fall spreads a full turn-down over the look-ahead at least once.
    EXPECT_LE(biggestStep, 2.0f * (1.0f - lowest) / static_cast<float>(late));
    EXPECT_TRUE(limiter.atRest()) << "gain " << limiter.gain();
    // At rest the signal passes bit for bit, only delayed.
    std::vector<float> tail(2 * 200);
    for (int f = 0; f < 200; ++f) tail[2 * f] = tail[2 * f + 1] = input(total + f);
    limiter.Process(tail.data(), 200);
    for (int f = late; f < 200; ++f) ASSERT_EQ(tail[2 * f], input(total + f - late)) << f;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LimiterBurst,
    testing::Values(Burst{"low_note_twice_full_scale", [](int f) { return 2.0f * std::sin(2 * 3.14159265f * 55.0f * f / kRate); }},
                    Burst{"high_note_swelling_to_three", [](int f) { return 3.0f * f / (kRate * 0.3f) * std::sin(2 * 3.14159265f * 1200.0f * f / kRate); }},
                    Burst{"lone_spikes", [](int f) { return f % 4000 == 100 ? 4.0f : 0.1f; }},
                    Burst{"just_over_the_ceiling", [](int f) { return 0.95f * std::sin(2 * 3.14159265f * 330.0f * f / kRate); }}),
    [](const testing::TestParamInfo<Burst>& info) { return std::string(info.param.name); });

TEST(Limiter, a_signal_under_the_ceiling_is_only_delayed) {
    Limiter limiter(44100);
    EXPECT_EQ(limiter.latencyFrames(), static_cast<int>(std::lround(Limiter::kLookahead * 44100)));
    std::vector<float> in(2 * 3000), out;
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.89f * std::sin(0.01f * static_cast<float>(i));
    out = in;
    for (std::size_t at = 0; at < 3000; at += 700) limiter.Process(out.data() + 2 * at, static_cast<int>(std::min<std::size_t>(700, 3000 - at)));
    const std::size_t late = static_cast<std::size_t>(limiter.latencyFrames());
    for (std::size_t f = 0; f < late; ++f) ASSERT_EQ(out[2 * f], 0.0f);
    for (std::size_t f = late; f < 3000; ++f) ASSERT_EQ(out[2 * f], in[2 * (f - late)]) << f;
    EXPECT_TRUE(limiter.atRest());
}

}  // namespace
