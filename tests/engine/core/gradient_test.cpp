// Colour gradients: colour and alpha keys blended apart.
#include <gtest/gtest.h>

#include "engine/core/gradient.h"
#include "common/case_names.h"

namespace {

using engine::Color;
using engine::Gradient;

// One sample of the gradient: the time asked for and the colour expected there, alpha included.
// The name serves as test name and as failure text.
struct GradientCase {
    const char* name;
    float time;
    Color expected;
};

class GradientEvaluate : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientEvaluate, blends_colour_and_alpha_keys_separately) {
    const GradientCase& c = GetParam();
    // Alpha keys given out of order on purpose.
    Gradient gradient({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.75f}, {0.0f, 0.25f}});
    Color got = gradient.Evaluate(c.time);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.name;
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.name;
}

// Colour runs from red at 0 to blue at 1, alpha from 0 at 0.25 to 1 at 0.75. At 0.5 both are
// halfway, so red, blue and alpha are all 0.5. At 0.9 red is down to 0.1 while alpha already holds
// at 1. Times outside the keys take the nearest key's value.
INSTANTIATE_TEST_SUITE_P(Times, GradientEvaluate,
                         ::testing::Values(GradientCase{"before every key", -1.0f, {1, 0, 0, 0}},
                                           GradientCase{"first colour key", 0.0f, {1, 0, 0, 0}},
                                           GradientCase{"middle", 0.5f, {0.5f, 0, 0.5f, 0.5f}},
                                           GradientCase{"past the last alpha key", 0.9f, {0.1f, 0, 0.9f, 1}},
                                           GradientCase{"after every key", 2.0f, {0, 0, 1, 1}}),
                         [](const auto& info) { return kestova_test::CaseName(info.param.name); });

TEST(Gradient, without_keys_it_is_opaque_white) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

}  // namespace
