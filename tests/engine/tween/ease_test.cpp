/*
 * Checks the easing curves through EaseValue. Each EaseCase gives one curve and one inner point,
 * and the parameterised test adds the two ends for that curve. A separate test covers progress
 * outside the range.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;  // worked out by hand from the textbook formula
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// must stay in the namespace of EaseCase.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << engine::EaseName(c.ease) << " at " << c.t; }

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValueTest, starts_at_0_ends_at_1_and_matches_the_formula_between) {
    const EaseCase& c = GetParam();
    // The ends are compared exactly, since a finished tween should land on its target; only the
    // inner point has a tolerance.
    EXPECT_EQ(engine::EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::EaseValue(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EaseValueTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f, 0.5f}, EaseCase{Ease::QuadIn, 0.5f, 0.25f},
                      EaseCase{Ease::QuadOut, 0.5f, 0.75f}, EaseCase{Ease::CubicIn, 0.5f, 0.125f},
                      EaseCase{Ease::CubicOut, 0.5f, 0.875f},
                      EaseCase{Ease::SineIn, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
                      EaseCase{Ease::SineOut, 0.5f, 0.70710678f},     // sin(pi/4)
                      EaseCase{Ease::SineInOut, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
                      EaseCase{Ease::CircOut, 0.5f, 0.8660254f},      // sqrt(3/4)
                      // 2.70158 * 0.125 - 1.70158 * 0.25: dips below 0
                      EaseCase{Ease::BackIn, 0.5f, -0.0876975f},
                      // 1 - 2.70158 * 0.125 + 1.70158 * 0.25: overshoots 1
                      EaseCase{Ease::BackOut, 0.5f, 1.0876975f}),
    [](const auto& info) { return std::string(engine::EaseName(info.param.ease)); });

TEST(EaseValue, progress_outside_0_to_1_is_clamped) {
    // The input is clamped, not the result, as the Back curves must leave 0 to 1 in between.
    // Unclamped, BackOut at 1.5 would give about 1.763.
    EXPECT_EQ(engine::EaseValue(Ease::BackOut, 1.5f), 1.0f);
    EXPECT_EQ(engine::EaseValue(Ease::BackIn, -0.5f), 0.0f);
}

}  // namespace
