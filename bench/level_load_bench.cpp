// Loading a level once its pools are warm: the game scene is loaded, every
// level is loaded twice (so the pools hold enough copies and every list has
// grown to its size), then each iteration resets and loads the next level as
// the game does when a level ends.
#include <benchmark/benchmark.h>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/log.h"
#include "engine/core/quiet_stderr.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"

#include "game_player/game_player.h"

namespace {

void BM_LoadLevelAfterTheFirst(benchmark::State& state) {
    Kestova::RegisterGameTypes();
    engine::World world;
    engine::SaveStore store;
    {
        engine::LogCapture quiet;
        // The game scene as the program loads it: currencies up, the saved level 1.
        kestova_tools::GamePlayer(world, store).LoadScene(1);
        const int levels = Kestova::GameController::LevelDatabase()->LevelsAmount();
        Kestova::GameController::OnPlayButtonPressed();
        for (int i = 0; i < 2 * levels; ++i) {  // two rounds warm every pool and list
            Kestova::GameController::SkipLevel();
            world.Tick(1.0f / 60.0f);
        }
    }

    std::size_t allocations = 0;
    // Each load logs one line: written to a silenced stderr, as a run without a console writes it, rather than
    // kept by the capture (whose copy would count as a block of the load).
    engine::QuietStderr silenced;
    for (auto _ : state) {
        std::size_t before = testing_support::AllocationCounter::Count();
        Kestova::GameController::SkipLevel();
        allocations += testing_support::AllocationCounter::Count() - before;
        // The game plays frames between loads; the physics step also empties
        // Box2D's queue of moved shapes, which otherwise grows load after load.
        state.PauseTiming();
        world.Tick(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["allocs_per_load"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    world.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    engine::SaveStore::SetMain(nullptr);
}
BENCHMARK(BM_LoadLevelAfterTheFirst)->Unit(benchmark::kMicrosecond);

}  // namespace
