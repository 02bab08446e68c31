// The skin store on the real game scene, headless (no GL context: what the CPU
// pays). Each benchmark opens the store from the menu first, outside the timing.
//   BM_StorePageRedraw  one redraw of the open page, as a tab change or a
//                       purchase makes it: every tile back to the pool and
//                       lent again for the wallpaper tab's nine products, the
//                       preview, prices and marks. Allocations count the
//                       redraws after the first.
//   BM_StoreFrame       one whole frame with the store open (loop, animations,
//                       interface layout and its 2D list, the draw submission),
//                       on the wallpaper tab (arg 0) or the paint tab with the
//                       live 3D preview drawing into its texture (arg 1).
#include <benchmark/benchmark.h>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/render_system.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/skin_store_controller.h"
#include "game/game_types.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/ui_skin_store.h"

#include "game_player/game_player.h"

namespace {

using Kestova::SkinStore::UISkinStore;

struct OpenStore {
    engine::LogCapture quiet;
    engine::World world;
    engine::SaveStore store;
    engine::RenderSystem* render = nullptr;
    engine::RenderFrame frame;
    UISkinStore* page = nullptr;

    explicit OpenStore(bool paintTab) {
        Kestova::RegisterGameTypes();
        engine::Camera::SetScreenSize({1080, 1920});
        // The game scene as the program loads it: currencies up, the saved level 1.
        kestova_tools::GamePlayer(world, store).LoadScene(1);
        render = &world.GetOrAddSystem<engine::RenderSystem>();
        Frames(90);
        Kestova::UIController::GetPage<Kestova::UIMainMenu>()->SkinsStoreButton();
        page = Kestova::UIController::GetPage<UISkinStore>();
        Frames(90);
        if (paintTab) {
            const auto& tabs = Kestova::SkinStore::SkinStoreController::Database()->Tabs();
            page->TabFor(&tabs[1])->OnButtonClick();
            Frames(30);
        }
    }
    ~OpenStore() {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }
    int Frame() {
        engine::DrawList2D::Main().Clear();  // the host clears it before each frame
        world.Tick(1.0f / 60.0f);
        return render->BuildFrame(frame, &engine::DrawList2D::Main()).drawCalls;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

void BM_StorePageRedraw(benchmark::State& state) {
    OpenStore open(false);
    open.page->InitStoreUI(false);  // the first redraw may still grow lists
    std::size_t allocations = 0;
    for (auto _ : state) {
        std::size_t before = testing_support::AllocationCounter::Count();
        open.page->InitStoreUI(false);
        allocations += testing_support::AllocationCounter::Count() - before;
    }
    state.counters["tiles"] = static_cast<double>(open.page->storeGrid->StoreItemsList().size());
    state.counters["allocs_per_redraw"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_StoreFrame(benchmark::State& state) {
    OpenStore open(state.range(0) == 1);
    std::size_t allocations = 0;
    for (auto _ : state) {
        std::size_t before = testing_support::AllocationCounter::Count();
        benchmark::DoNotOptimize(open.Frame());
        allocations += testing_support::AllocationCounter::Count() - before;
    }
    const engine::RenderStats& stats = open.render->lastStats();
    state.counters["drawCalls3D"] = stats.drawCalls3D;
    state.counters["drawCalls2D"] = stats.drawCalls2D;
    state.counters["triangles"] = stats.triangles;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_StorePageRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFrame)->Arg(0)->Arg(1)->ArgName("preview3D")->Unit(benchmark::kMicrosecond);

}  // namespace
