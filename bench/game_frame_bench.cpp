// One frame of the real game headless plus building its draw submission (no
// GL context: the part the CPU pays for every drawn frame), on three screens:
//   BM_MainMenuFrame     the main menu, steady
//   BM_LoadedLevelFrame  a level's build phase (the tray shown, nothing moving)
//   BM_DrivingLevelFrame level 1 while the vehicle drives, from PLAY to the
//                        finish, played again (untimed) when it ends
// A frame is the world's update (1/60 s: fixed steps, updates, the interface's
// layout and 2D draw list) and RenderSystem::BuildFrame. Counters: draw calls
// of the last frame by kind (the cameras' 3D items with pipeline blits, the 2D
// list), triangles, heap blocks (malloc and operator new) per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter/allocation_counter.h"
#include "game_player/driving_level.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"

#include "game_player/game_player.h"

namespace {

using testing_support::AllocationCounter;

void ReportFrames(benchmark::State& state, const engine::RenderStats& stats, std::uint64_t allocations) {
    state.counters["drawCalls3D"] = stats.drawCalls3D;
    state.counters["drawCalls2D"] = stats.drawCalls2D;
    state.counters["triangles"] = stats.triangles;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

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
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = AllocationCounter::Count();
        benchmark::DoNotOptimize(frameOnce().drawCalls);
        allocations += AllocationCounter::Count() - before;
    }
    ReportFrames(state, render.lastStats(), allocations);
    world.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    engine::SaveStore::SetMain(nullptr);
}

void BM_MainMenuFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_LoadedLevelFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadedLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_DrivingLevelFrame(benchmark::State& state) {
    kestova_tools::DrivingLevel level;
    if (!level.ok()) {
        state.SkipWithError("level 1 did not drive");
        return;
    }
    auto& render = level.world().GetOrAddSystem<engine::RenderSystem>();
    engine::RenderFrame frame;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (!level.Driving()) {
            state.PauseTiming();
            if (!level.Restart()) state.SkipWithError("level 1 did not drive again");
            state.ResumeTiming();
        }
        std::uint64_t before = AllocationCounter::Count();
        level.Frame();
        benchmark::DoNotOptimize(render.BuildFrame(frame, &engine::DrawList2D::Main()).drawCalls);
        allocations += AllocationCounter::Count() - before;
    }
    ReportFrames(state, render.lastStats(), allocations);
}
BENCHMARK(BM_DrivingLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
