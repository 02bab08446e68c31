// Drawing a frame. BM_BuildFrame: the CPU half alone -- collecting, culling,
// sorting and batching the renderers of a scene into a RenderFrame, with no
// GL context; a steady scene must not touch the heap ("allocs/iter" 0).
// BM_DrawnLevelFrame, BM_DrawnConfettiFrame: the whole drawing of one frame of the real game scene
// offscreen (building the frame, the GL calls, and waiting for the GPU to
// finish them), batched (1) and unbatched (0, every item drawn on its own, a
// quad per particle) in one run; the world is not ticked, so nothing but the
// drawing is timed. Counters: 3D and 2D draw calls of the frame.
#include <benchmark/benchmark.h>

#include "allocation_counter/allocation_counter.h"
#include "bench/drawn_frames.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/level_controller.h"
#include "game/game_types.h"
#include "game/vehicle/rover_behavior.h"

#include "game_player/game_player.h"

namespace {

// A grid of boxes (a quarter of them blended, a quarter off to the side and
// culled) and some sprites, seen by one camera.
struct Scene {
    explicit Scene(int renderers) {
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SceneObject* c = world.CreateObject("Camera");
        c->transform().SetPosition({0, 5, -30});
        c->AddComponent<engine::Camera>();
        glass.blend = engine::BlendMode::Transparent;
        engine::Primitive box;
        box.shape = engine::PrimitiveShape::RoundedBox;
        for (int i = 0; i < renderers; ++i) {
            engine::SceneObject* o = world.CreateObject("Box");
            float x = static_cast<float>(i % 40) - 20.0f + (i % 4 == 3 ? 500.0f : 0.0f);
            o->transform().SetPosition({x, static_cast<float>(i / 40 % 10), static_cast<float>(i / 400)});
            o->AddComponent<engine::MeshFilter>()->SetPrimitive(box);
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->SetMaterial(i % 4 == 1 ? &glass : &solid);
            if (i % 10 == 0) o->AddComponent<engine::SpriteRenderer>();
        }
    }
    engine::World world;
    engine::Material solid, glass;
};

void BM_BuildFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    auto& system = scene.world.GetOrAddSystem<engine::RenderSystem>();
    engine::RenderFrame frame;
    engine::DrawList2D list;
    system.BuildFrame(frame, &list);  // the frame's buffers grow once
    std::size_t allocations = testing_support::AllocationCounter::Count();
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.BuildFrame(frame, &list).drawCalls);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(testing_support::AllocationCounter::Count() - allocations) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = system.lastStats().drawCalls;
    state.counters["culled"] = system.lastStats().culled;
}
BENCHMARK(BM_BuildFrame)->Arg(100)->Arg(1000);

// What the drawn frame shows: level 1 loaded (the build phase), or the finish
// confetti half a second into its burst.
enum class Shown { Level, Confetti };

void DrawnFrame(benchmark::State& state, Shown shown) {
    const bool batched = state.range(0) != 0;
    Kestova::RegisterGameTypes();
    engine::LogCapture quiet;
    engine::Camera::SetScreenSize({1080, 1920});
    engine::World world;
    engine::SaveStore store;
    kestova_tools::GamePlayer player(world, store);
    player.OpenLevel(1);
    if (shown == Shown::Confetti) {
        Kestova::LevelController::LaunchVehicle();
        player.Frames(12);
        if (Kestova::RoverBehavior* rover = Kestova::LevelController::Rover())
            rover->transform().SetPosition(Kestova::LevelController::Finish()->position() + glm::vec3(0, 1, 0));
        player.Frames(30);
    }
    auto& render = world.GetOrAddSystem<engine::RenderSystem>();
    bench::TimeDrawnFrames(
        state, world, [&](engine::ScreenRenderer&) { render.SetBatching(batched); },
        [&](engine::ScreenRenderer&) {
            const engine::RenderStats& stats = render.lastStats();
            state.counters["drawCalls3D"] = stats.drawCalls - stats.drawCalls2D;
            state.counters["drawCalls2D"] = stats.drawCalls2D;
        });
    world.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    engine::SaveStore::SetMain(nullptr);
}

void BM_DrawnLevelFrame(benchmark::State& state) { DrawnFrame(state, Shown::Level); }
void BM_DrawnConfettiFrame(benchmark::State& state) { DrawnFrame(state, Shown::Confetti); }
BENCHMARK(BM_DrawnLevelFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawnConfettiFrame)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
