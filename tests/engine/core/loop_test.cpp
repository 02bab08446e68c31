/*
 * Ticks a world through known frame times and checks how many fixed steps and updates its
 * components get and what its clock reads. StepCounter does the counting for the timing tests,
 * while Calls and the types built on Counting do it for the different ways to override a hook.
 * RunFrames drives the latter: it makes the component in code or through the type registry, ticks
 * six frames and hands back the counts.
 */
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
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
    // A frame of about 0.0167 s is shorter than a step of 0.02 s, so some frames run no fixed step
    // while every frame runs an update.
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
    // Uncapped, 5 s would owe 250 steps of 0.02 s; the cap leaves 5, which is 0.1 s worth. The
    // unscaled delta is capped as well.
    EXPECT_EQ(c->fixed, 5);
    EXPECT_NEAR(world.time().unscaledDeltaTime, engine::Time::kMaximumDeltaTime, 1e-6);
}

TEST(Loop, time_scale_slows_scaled_time_only) {
    engine::World world;
    auto* c = world.CreateObject("C")->AddComponent<StepCounter>();
    world.time().timeScale = 0.5f;
    // One real second at half scale is 0.5 s of scaled time, or 25 steps of 0.02 s: one step for
    // every two frames.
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
        // 111 frames of 0.031 s and 222 of 0.012 s make about 6.1 s. Neither length is a multiple
        // of the step, so the remainder carried between frames decides how many steps each frame
        // runs.
        for (int i = 0; i < 333; ++i) world.Tick(i % 3 == 0 ? 0.031f : 0.012f);
        return std::make_pair(c->fixed, world.time().fixedTime);
    };
    // Compared without a tolerance: two runs must agree exactly in both step count and fixed time.
    EXPECT_EQ(run(), run());
}

// The world calls only the hooks a type declares; these are the ways a type can declare one.
struct Calls {
    int fixed = 0, frames = 0, late = 0;
};
struct Counting : engine::Component {
    Calls calls;
};
struct PublicLate : Counting {
    void OnLateUpdate() override { ++calls.late; }
};
struct ProtectedFixed : Counting {
protected:
    // Code outside the class cannot name this override, so finding hooks by naming the member from
    // there would miss it. A virtual call through the base still reaches it.
    void OnFixedStep() override { ++calls.fixed; }
};
struct PrivateUpdate : Counting {
private:
    void OnUpdate() override { ++calls.frames; }
};
struct Inherited : ProtectedFixed {};  // the hook comes from its base
struct NoHooks : Counting {};

template <class T>
Calls RunFrames(bool throughRegistry) {
    engine::World world;
    engine::SceneObject* object = world.CreateObject("C");
    T* component = nullptr;
    if (throughRegistry) {
        // The same name is registered again for each T, so the latest registration has to win, or
        // the cast below would give a pointer of the wrong type.
        engine::TypeRegistry::Get().AddComponent<T>("LoopTestComponent");
        component = static_cast<T*>(
            object->AttachComponent(engine::TypeRegistry::Get().CreateComponent("LoopTestComponent"), true));
    } else {
        component = object->AddComponent<T>();
    }
    for (int i = 0; i < 6; ++i) world.Tick(1.0f / 60.0f);  // 5 fixed steps
    // The counts are returned by value because the world that holds the component ends with this
    // function.
    return component->calls;
}

TEST(Loop, every_declared_hook_runs_however_it_is_declared_or_made) {
    // Checked at compile time: a type that overrides nothing, even through a base such as
    // Counting, has an empty hook mask.
    static_assert(engine::ComponentHooks::Of<NoHooks>() == 0);
    static_assert(engine::ComponentHooks::Of<PublicLate>() == engine::ComponentHooks::kLateUpdate);
    for (bool registry : {false, true}) {
        SCOPED_TRACE(registry ? "made by the registry" : "added in code");
        EXPECT_EQ(RunFrames<PublicLate>(registry).late, 6);
        EXPECT_EQ(RunFrames<ProtectedFixed>(registry).fixed, 5);
        EXPECT_EQ(RunFrames<PrivateUpdate>(registry).frames, 6);
        EXPECT_EQ(RunFrames<Inherited>(registry).fixed, 5);
    }
}

}  // namespace
