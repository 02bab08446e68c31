// One frame of the real game headless: the world's update (loop, animations,
// interface layout and its 2D draw list) plus building the draw submission
// for the renderer (no GL context: the part the CPU pays for every frame).
// Two screens: the main menu, and a loaded level on the game screen.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"

#include "game_player/game_player.h"

namespace {

void RunFrames(benchmark::State& state, bool loadLevel) {
    Kestova::RegisterGameTypes();
    engine::LogCapture quiet;
    engine::Camera::SetScreenSize({1080, 1920});
    engine::World world;
    engine::SaveStore store;
    // The game scene as the program loads it: currencies up, the saved level 1.
    kestova_tools::GamePlayer(world, store).LoadScene(1);
    auto& render = world.GetOrAddSystem<engine::RenderSystem>();
    engine::RenderFrame frame;
    auto frameOnce = [&] {
        engine::DrawList2D::Main().Clear();  // the host clears it before each frame
        world.Tick(1.0f / 60.0f);
        return render.BuildFrame(frame, &engine::DrawList2D::Main());
    };
    for (int i = 0; i < 90; ++i) frameOnce();  // the menu has popped in
    if (loadLevel) {
        Kestova::GameController::OnPlayButtonPressed();
        for (int i = 0; i < 90; ++i) frameOnce();
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        std::size_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(frameOnce().drawCalls);
        allocations += bench::AllocationCount() - before;
    }
    const engine::RenderStats& stats = render.lastStats();
    state.counters["drawCalls3D"] = stats.drawCalls;
    state.counters["drawCalls2D"] = stats.drawCalls2D;
    state.counters["triangles"] = stats.triangles;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    world.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    engine::SaveStore::SetMain(nullptr);
}

void BM_MainMenuFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_LoadedLevelFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadedLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
