#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

struct StepCounter : engine::Component {
    int fixed = 0, frames = 0;
    void OnFixedStep() override { ++fixed; }
    void OnUpdate() override { ++frames; }
};

TEST(Loop, fixed_steps_accumulate_from_frame_time) {
    engine::World world;
    auto* c = world.CreateObject("C")->AddComponent<StepCounter>();
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_EQ(c->frames, 60);
    EXPECT_EQ(c->fixed, 50) << "one second holds 50 steps of 0.02 s";
    EXPECT_EQ(world.time().frameCount, 60);
    EXPECT_NEAR(world.time().time, 1.0, 1e-5);
}

TEST(Loop, a_long_stall_is_capped) {
    engine::World world;
    auto* c = world.CreateObject("C")->AddComponent<StepCounter>();
    world.Tick(5.0f);
    EXPECT_EQ(c->fixed, 5);
    EXPECT_NEAR(world.time().unscaledDeltaTime, engine::Time::kMaximumDeltaTime, 1e-6);
}

TEST(Loop, time_scale_slows_scaled_time_only) {
    engine::World world;
    auto* c = world.CreateObject("C")->AddComponent<StepCounter>();
    world.time().timeScale = 0.5f;
    for (int i = 0; i < 50; ++i) world.Tick(0.02f);
    EXPECT_EQ(c->fixed, 25);
    EXPECT_NEAR(world.time().time, 0.5, 1e-5);
    EXPECT_NEAR(world.time().unscaledTime, 1.0, 1e-5);
    world.time().timeScale = 0.0f;
    world.Tick(0.02f);
    EXPECT_EQ(c->fixed, 25);
    EXPECT_EQ(c->frames, 51) << "updates still run when time is frozen";
}

TEST(Loop, same_inputs_give_the_same_results) {
    auto run = [] {
        engine::World world;
        auto* c = world.CreateObject("C")->AddComponent<StepCounter>();
        for (int i = 0; i < 333; ++i) world.Tick(i % 3 == 0 ? 0.031f : 0.012f);
        return std::make_pair(c->fixed, world.time().fixedTime);
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
