// When tweens and delayed calls advance: per frame or per fixed step, scaled
// or unscaled time, delays first, and where the last step lands.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "tween_fixture.h"

namespace tween_tests {
namespace {

using engine::Tween;

TEST_F(TweenTest, a_half_second_tween_moves_on_its_first_update_and_ends_exactly_on_the_25th) {
    // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in floats: the end value must be written as given.
    engine::TweenCase tween = Tween::Float(0.7f, 0.1f, 0.5f, Setter());
    Frames(1);
    EXPECT_NEAR(value, 0.7f - 0.6f * 0.04f, 1e-6f);
    Frames(23);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_GT(value, 0.1f);
    Frames(1);
    EXPECT_TRUE(tween.IsCompleted());
    EXPECT_EQ(value, 0.1f);
    const int writesAtEnd = writes;
    Frames(3);
    EXPECT_EQ(writes, writesAtEnd) << "a completed tween writes nothing more";
}

TEST_F(TweenTest, zero_duration_completes_on_the_first_update_with_the_end_value) {
    int completions = 0;
    engine::TweenCase tween = Tween::Float(2.0f, 5.0f, 0.0f, Setter()).OnComplete([&] { ++completions; });
    EXPECT_EQ(writes, 0) << "nothing happens before the first update";
    Frames(1);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsCompleted());
}

TEST_F(TweenTest, the_delay_counts_down_before_the_tween_moves) {
    engine::TweenCase tween = Tween::Float(0.0f, 1.0f, 0.1f, Setter()).SetDelay(0.1f);
    Frames(4);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(tween.IsActive()) << "a waiting tween is active";
    Frames(1);
    EXPECT_NEAR(value, 0.0f, 1e-4f) << "the delay is over: the tween starts at its start value";
    Frames(4);
    EXPECT_TRUE(tween.IsActive());
    Frames(1);
    EXPECT_TRUE(tween.IsCompleted());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, time_left_over_at_a_leg_or_delay_end_carries_into_what_follows) {
    // Up in 0.03 s, down in 0.05 s, twice, after a 0.01 s delay: 0.17 s in all.
    int completions = 0;
    engine::TweenCase tween = Tween::Float(0.0f, 1.0f, 0.03f, Setter())
                                  .Then(0.0f, 0.05f)
                                  .SetLoops(2)
                                  .SetDelay(0.01f)
                                  .OnComplete([&] { ++completions; });
    struct Expected {
        int frame;
        float value;
    };
    for (Expected e : {Expected{1, 1 / 3.0f}, {2, 1.0f}, {3, 0.6f}, {5, 1 / 3.0f}, {6, 1.0f}, {8, 0.2f}}) {
        Frames(e.frame - static_cast<int>(world.time().frameCount));
        EXPECT_NEAR(value, e.value, 1e-4f) << "after frame " << e.frame;
    }
    EXPECT_TRUE(tween.IsActive());
    Frames(1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, a_frozen_time_scale_stops_scaled_tweens_only) {
    float scaled = 0, unscaled = 0;
    Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
    Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetUnscaledTime(true);
    world.time().timeScale = 0.0f;
    Frames(10);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.2f, 1e-5f);
    world.time().timeScale = 0.5f;
    Frames(10);
    EXPECT_NEAR(scaled, 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
}

TEST_F(TweenTest, fixed_tweens_advance_in_the_fixed_step_by_its_length) {
    // Frames of 0.01 s: a fixed step (0.02 s) runs every second frame.
    int frameWrites = 0, fixedWrites = 0, fixedWritesOutsideStep = 0;
    float frameValue = 0, fixedValue = 0;
    Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) {
        frameValue = v;
        ++frameWrites;
    });
    Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) {
        fixedValue = v;
        ++fixedWrites;
        if (!world.time().inFixedStep) ++fixedWritesOutsideStep;
    }).SetFixedUpdate(true);
    Frames(10, 0.01f);
    EXPECT_EQ(frameWrites, 10);
    EXPECT_EQ(fixedWrites, 5);
    EXPECT_EQ(fixedWritesOutsideStep, 0);
    EXPECT_NEAR(frameValue, 0.1f, 1e-5f);
    EXPECT_NEAR(fixedValue, 0.1f, 1e-5f);
}

TEST_F(TweenTest, an_authored_curve_replaces_the_easing) {
    // Rises to 0.8 by half time, where linear easing would be at 0.5.
    engine::AnimationCurve fastStart({{0.0f, 0.0f, 0, 0}, {0.5f, 0.8f, 0, 0}, {1.0f, 1.0f, 0, 0}});
    engine::TweenCase tween = Tween::Float(0.0f, 10.0f, 1.0f, Setter()).SetCurve(fastStart);
    Frames(25);
    EXPECT_NEAR(value, 8.0f, 1e-3f);
    Frames(25);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(tween.IsCompleted());
}

TEST_F(TweenTest, delayed_calls_run_once_after_their_delay_in_their_own_time) {
    int scaledCalls = 0, unscaledCalls = 0, cancelledCalls = 0;
    Tween::DelayedCall(0.1f, [&] { ++scaledCalls; });
    Tween::DelayedCall(0.1f, [&] { ++unscaledCalls; }, true);
    engine::TweenCase cancelled = Tween::DelayedCall(0.1f, [&] { ++cancelledCalls; });
    Frames(4);
    EXPECT_EQ(scaledCalls + unscaledCalls, 0);
    cancelled.Kill();
    Frames(1);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(unscaledCalls, 1);

    world.time().timeScale = 0.0f;
    Tween::DelayedCall(0.1f, [&] { ++scaledCalls; });
    Tween::DelayedCall(0.1f, [&] { ++unscaledCalls; }, true);
    Frames(10);
    EXPECT_EQ(scaledCalls, 1) << "scaled time is frozen";
    EXPECT_EQ(unscaledCalls, 2);
    EXPECT_EQ(cancelledCalls, 0);
}

// Asks for a next-frame call from its first update and notes the frames.
struct NextFrameAsker : engine::Component {
    std::int64_t askedIn = -1, ranIn = -1;
    void OnUpdate() override {
        if (askedIn >= 0) return;
        askedIn = world().time().frameCount;
        Tween::NextFrame([this] { ranIn = world().time().frameCount; });
    }
};

TEST_F(TweenTest, a_next_frame_call_never_runs_in_the_frame_it_was_asked_in) {
    // Between frames: the next Tick is the next frame.
    std::int64_t ranIn = -1;
    Tween::NextFrame([&] { ranIn = world.time().frameCount; });
    Frames(1);
    EXPECT_EQ(ranIn, 0);

    // From a component's update, which comes before this frame's tween update.
    auto* asker = world.CreateObject("Asker")->AddComponent<NextFrameAsker>();
    Frames(1);
    EXPECT_EQ(asker->ranIn, -1);
    Frames(1);
    EXPECT_EQ(asker->ranIn, asker->askedIn + 1);

    // From a callback inside the tween update itself.
    std::int64_t askedIn = -1;
    ranIn = -1;
    Tween::DelayedCall(0.0f, [&] {
        askedIn = world.time().frameCount;
        Tween::NextFrame([&] { ranIn = world.time().frameCount; });
    });
    Frames(1);
    EXPECT_EQ(ranIn, -1);
    Frames(1);
    EXPECT_EQ(ranIn, askedIn + 1);
}

}  // namespace
}  // namespace tween_tests
