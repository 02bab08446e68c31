// The two-leg pop of interface elements.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/ui_scale_animation.h"

namespace ui_tests {
namespace {

using Kestova::UIScaleAnimation;

class ScaleAnimation : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    ScaleAnimation() { world.MakeCurrent(); }

    float Scale() const { return element->transform().localScale().x; }
    // Seconds of frames of kFrame each.
    void Run(float seconds) {
        // The half rounds to the nearest whole frame. A quotient such as 0.16 / 0.02 may come out
        // just under 8 in floats, and a bare cast would then lose a frame.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }

    engine::World world;
    engine::SceneObject* element = world.CreateObject("Badge");
    // Members are built in the order they are declared, so the world must stay above element and
    // element above this one, which dereferences it.
    UIScaleAnimation animation{*element};
    int completions = 0;
    Kestova::SimpleCallback Count() {
        return [this] { ++completions; };
    }
};

TEST_F(ScaleAnimation, show_grows_past_the_multiplier_then_settles_at_one) {
    animation.Show(1.1f, 0.5f, 0.0f, false, Count());
    EXPECT_EQ(Scale(), 0.0f);

    // This is half of the first leg, which takes 0.64 of the duration: 0.64 × 0.5 = 0.32 s. Cubic
    // out at one half is 1 - 0.5³ = 0.875, so the scale is near 1.1 × 0.875 = 0.96.
    Run(0.16f);
    EXPECT_GT(Scale(), 0.9f);  // cubic out: most of the growth comes early
    EXPECT_LT(Scale(), 1.1f);
    Run(0.16f);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
    EXPECT_EQ(completions, 0);
    // The second leg takes the remaining 0.36 × 0.5 = 0.18 s. The callback belongs to its end, so
    // reaching the peak reports nothing.
    Run(0.18f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
    Run(0.2f);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScaleAnimation, hide_starts_from_the_current_scale_with_the_short_leg_first) {
    // A start of 0.8 tells apart a hide that begins at the current scale from one that first jumps
    // to 1.
    element->transform().SetLocalScale(glm::vec3(0.8f));
    animation.Hide(1.2f, 1.0f, 0.0f, false, Count());
    EXPECT_EQ(Scale(), 0.8f);

    // The shares are swapped compared with Show: 0.36 of the duration goes up to the multiplier
    // and 0.64 goes down to zero.
    Run(0.36f);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
    Run(0.64f);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScaleAnimation, the_delay_comes_before_the_first_leg) {
    animation.Show(1.1f, 0.5f, 0.3f, false, Count());
    Run(0.3f);
    EXPECT_EQ(Scale(), 0.0f);
    // The delay is added to the duration and not taken out of it, so the whole pop takes 0.3 + 0.5
    // = 0.8 s.
    Run(0.5f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScaleAnimation, a_show_during_a_hide_kills_it_and_starts_again_from_zero) {
    element->transform().SetLocalScale(glm::vec3(1.0f));
    int hideCompletions = 0;
    animation.Hide(1.1f, 0.5f, 0.0f, false, [&] { ++hideCompletions; });
    Run(0.1f);

    // The hide is 0.1 s into its 0.5 s. Show drops it together with its callback, so a caller
    // waiting on an interrupted hide is never told.
    animation.Show(1.1f, 0.5f, 0.0f, false, Count());
    EXPECT_EQ(Scale(), 0.0f);
    Run(0.5f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(hideCompletions, 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScaleAnimation, immediately_jumps_to_the_end_and_reports_at_once) {
    // A null callback is accepted. This show is left running so that the immediate one below has a
    // tween to get rid of.
    animation.Show(1.1f, 0.5f, 0.0f, false, nullptr);
    Run(0.1f);
    animation.Show(1.1f, 0.5f, 0.0f, true, Count());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(animation.ScaleTweenCase().IsActive());

    animation.Hide(1.1f, 0.5f, 0.0f, true, Count());
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(ScaleAnimation, without_a_transform_it_logs_and_still_reports) {
    // The cast gives the null its type and so selects the constructor that takes a transform
    // pointer.
    UIScaleAnimation orphan(static_cast<engine::Transform*>(nullptr));
    engine::LogCapture log;
    orphan.Show(1.1f, 0.5f, 0.0f, false, Count());
    orphan.Hide(1.1f, 0.5f, 0.0f, false, Count());
    // No frame has been run, so both callbacks came from inside the calls. Code that chains on a
    // completion goes on even when there is nothing to animate.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "Transform value cannot be null. Please ensure it is assigned in the Inspector or passed "
                        "through the constructor."));
}

}  // namespace
}  // namespace ui_tests
