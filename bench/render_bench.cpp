// The CPU half of drawing a frame: collecting, culling and sorting the
// renderers of a scene into a RenderFrame, with no GL context. A steady scene
// must not touch the heap: "allocs/iter" is expected to be 0.
#include <benchmark/benchmark.h>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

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

}  // namespace
