#pragma once
// Times drawn frames of a world as it stands, on the offscreen GL renderer:
// building the frame and drawing it, to the GPU's finish, with nothing
// ticked. The GPU copies are made in one untimed frame first. Without an
// offscreen GL context the benchmark is skipped with an error and false is
// returned. On Mesa's llvmpipe the GPU is the CPU: the figures compare cases,
// they are not a phone's. Benchmarks using it should time real time (the
// drawing runs on the driver's threads).
#include <benchmark/benchmark.h>

#include <functional>

namespace engine {
class ScreenRenderer;
class World;
}  // namespace engine

namespace bench {

// `before` runs once the context is up, before the untimed frame; `after`
// once the timing is done (counters), both with the renderer.
bool TimeDrawnFrames(benchmark::State& state, engine::World& world,
                     const std::function<void(engine::ScreenRenderer&)>& before,
                     const std::function<void(engine::ScreenRenderer&)>& after);

}  // namespace bench
