/*
 * Draws the world through one offscreen renderer, once untimed and then once per benchmark
 * iteration.
 */
#include "bench/drawn_frames.h"

#include "engine/platform/screen_renderer.h"
#include "engine/render/gl_renderer.h"

namespace bench {

bool TimeDrawnFrames(benchmark::State& state, engine::World& world,
                     const std::function<void(engine::ScreenRenderer&)>& before,
                     const std::function<void(engine::ScreenRenderer&)>& after) {
    engine::ScreenRenderer screen(world);
    // On failure neither callback runs, so callers get no counters.
    if (!screen.StartOffscreen()) {
        state.SkipWithError("no offscreen GL context");
        return false;
    }
    if (before) before(screen);
    screen.Render();
    screen.glRenderer()->Finish();
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.Render().drawCalls);
        // Waiting inside the loop charges each frame's GPU work to its own iteration.
        screen.glRenderer()->Finish();
    }
    if (after) after(screen);
    return true;
}

}  // namespace bench
