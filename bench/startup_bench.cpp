// Start of the game to its first frame (the frame in which the game
// controller shows the main menu), in a world made for the iteration:
//   direct         the game scene loaded straight away, as with --scene scenes/game
//   startup_scene  the start-up scene: the init modules, the loading screen,
//                  the consent step, then the game scene behind the screen
// The difference is what the start-up scene adds. Assets are cached after
// the first iteration (the process-wide asset store keeps them), so this
// times building and starting the scene, not reading files; the cold process
// start is measured with the binary (see the closing note of the start-up work).
// Setting up and tearing down the world is not timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/ads_manager.h"
#include "engine/platform/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "game/core/haptic.h"
#include "game/core/haptic_wrappers.h"
#include "game/core/initializer.h"
#include "game/economy/currencies_controller.h"
#include "game/game_types.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_main_menu.h"

namespace {

void ResetServices() {
    Kestova::Initializer::ResetForTests();
    engine::SceneLoader::ResetForTests();
    engine::AdsManager::ResetForTests();
    Kestova::Haptic::ResetForTests();
    Kestova::CurrenciesController::ResetForTests();
    Kestova::UIController::PageOpened.Clear();
    Kestova::UIController::PageClosed.Clear();
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const bool throughStartupScene = state.range(0) == 1;
    Kestova::RegisterGameTypes();
    engine::LogCapture quiet;
    engine::Camera::SetScreenSize({1080, 1920});
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<engine::SaveStore>();
        engine::SaveStore::SetMain(store.get());
        Kestova::Haptic::SetWrapperFactory([] { return std::make_unique<Kestova::NullHapticWrapper>(); });
        auto world = std::make_unique<engine::World>();
        world->MakeCurrent();
        state.ResumeTiming();

        if (throughStartupScene) {
            engine::Assets::Main().LoadScene("scenes/init", *world);
        } else {
            const auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
            const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
            engine::Assets::Main().LoadScene("scenes/game", *world);
        }
        int n = 0;
        while (!Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>() && n < 10) {
            world->Tick(1.0f / 60.0f);
            ++n;
        }
        frames += n;

        state.PauseTiming();
        world.reset();
        engine::AudioController::Shutdown();
        ResetServices();
        engine::SaveStore::SetMain(nullptr);
        store.reset();
        state.ResumeTiming();
    }
    state.counters["frames_to_menu"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->ArgName("startup_scene")->Unit(benchmark::kMillisecond);

}  // namespace
