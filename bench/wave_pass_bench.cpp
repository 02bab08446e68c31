// One drawn frame of the game scene on the offscreen GL renderer (the main
// menu over the room, 1080 x 1920): building the frame and drawing it, timed
// to the GPU's finish, with the scene standing still. Three cases: the wave
// feature disabled (no pass), enabled at rest (no pass either: a ripple at
// its end would only copy every pixel), and enabled with a ripple half a
// screen width out (two full-screen draws; the ring's pixels sample the
// picture three times). Skipped without an
// offscreen GL context. On Mesa's llvmpipe the GPU is the CPU: the figures
// compare the cases, they are not a phone's.
#include <benchmark/benchmark.h>

#include "bench/drawn_frames.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/game_types.h"
#include "game/world/wave_controller.h"
#include "game/world/wave_feature.h"

#include "game_player/game_player.h"

namespace {

enum Case { kDisabled = 0, kAtRest = 1, kRippling = 2 };

void BM_DrawnFrameWithWavePass(benchmark::State& state) {
    Kestova::RegisterGameTypes();
    engine::LogCapture quiet;
    engine::Camera::SetScreenSize({1080, 1920});
    engine::World world;
    engine::SaveStore store;
    // The game scene as the program loads it: currencies up, the saved level 1.
    kestova_tools::GamePlayer(world, store).LoadScene(1);
    for (int i = 0; i < 90; ++i) {  // the menu has popped in
        engine::DrawList2D::Main().Clear();
        world.Tick(1.0f / 60.0f);
    }
    const engine::Material* wave = Kestova::Rolvane::WaveController::WaveMaterial();
    bench::TimeDrawnFrames(
        state, world,
        [&](engine::ScreenRenderer&) {
            auto* feature = engine::Camera::Main()->object().GetComponent<Kestova::Rolvane::WaveFeature>();
            feature->settings.IsEnabled = state.range(0) != kDisabled;
            if (state.range(0) == kRippling) {
                wave->SetVector(Kestova::Rolvane::WaveController::Center_ID, {0.5f, 0.8f, 0.0f, 0.0f});
                wave->SetFloat(Kestova::Rolvane::WaveController::DISTANCE_ID, 0.5f);
            }
        },
        [&](engine::ScreenRenderer& screen) {
            state.counters["drawCalls"] = screen.Render().drawCalls;
            state.counters["fullScreenDraws"] = screen.Render().fullScreenDraws;
            wave->SetFloat(Kestova::Rolvane::WaveController::DISTANCE_ID,
                           Kestova::Rolvane::WaveController::END_DISTANCE);
        });
    world.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    engine::SaveStore::SetMain(nullptr);
}
BENCHMARK(BM_DrawnFrameWithWavePass)
    ->ArgName("wave")
    ->Arg(kDisabled)
    ->Arg(kAtRest)
    ->Arg(kRippling)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // the drawing runs on the GL driver's threads, not this one

}  // namespace
