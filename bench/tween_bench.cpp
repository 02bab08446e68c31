// One tween update (TweenSystem::Update) over N running tweens, the cost a
// frame pays for its animations. Durations are long enough that nothing
// finishes while measuring; ping-pong legs turn over every 5 updates.
// Expected "allocs/iter": 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace {

// PingPongScaleTweens uses legs of 0.1 s, so this step gives 0.1 / 0.02 = 5 updates a leg;
// changing either number changes how often the legs turn.
constexpr float kFrame = 0.02f;
// At 0.02 s an update this is 50 million updates before a tween would end.
constexpr float kLong = 1.0e6f;  // seconds

// The tween factories are given no world, so the world is made current before the first tween.
// RunUpdates calls the system directly and never ticks the world, so both deltas are set by hand
// here.
void PrepareFrame(engine::World& world) {
    world.MakeCurrent();
    world.time().deltaTime = kFrame;
    world.time().unscaledDeltaTime = kFrame;
}

void RunUpdates(benchmark::State& state, engine::World& world) {
    engine::TweenSystem& system = world.GetOrAddSystem<engine::TweenSystem>();
    system.Update(world);  // warm up: start values read, records settled
    // Read after the warm-up, so blocks taken while creating the tweens or in their first update
    // are not counted.
    const std::size_t allocationsBefore = testing_support::AllocationCounter::Count();
    for (auto _ : state) system.Update(world);
    state.counters["allocs/iter"] = static_cast<double>(testing_support::AllocationCounter::Count() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
    // One item is one tween in one update: 1000 tweens over 500 iterations count as 500,000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Read after the loop, so a figure below the benchmark's argument shows that tweens ended
    // early.
    state.counters["tweens"] = static_cast<double>(system.ActiveCount());
}

void FloatTweens(benchmark::State& state) {
    engine::World world;
    PrepareFrame(world);
    // Sized once and not resized afterwards, since each callback writes through a reference to
    // this vector.
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < values.size(); ++i)
        engine::Tween::Float(0.0f, 1.0f, kLong, [&values, i](float v) { values[i] = v; })
            .SetEase(engine::Ease::QuadOut);
    RunUpdates(state, world);
    benchmark::DoNotOptimize(values.data());
}

void ScaleTweens(benchmark::State& state) {
    engine::World world;
    PrepareFrame(world);
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject* object = world.CreateObject("Scaled");
        engine::Tween::DoScale(object->transform(), 2.0f, kLong).SetEase(engine::Ease::BackOut);
    }
    RunUpdates(state, world);
}

void PingPongScaleTweens(benchmark::State& state) {
    engine::World world;
    PrepareFrame(world);
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject* object = world.CreateObject("Pulse");
        engine::Tween::PingPongScale(object->transform(), 1.0f, 1.05f, 0.1f, engine::Ease::QuadIn,
                                     engine::Ease::QuadOut, true);
    }
    RunUpdates(state, world);
}

}  // namespace

BENCHMARK(FloatTweens)->Arg(1000);
BENCHMARK(ScaleTweens)->Arg(1000);
BENCHMARK(PingPongScaleTweens)->Arg(1000);
