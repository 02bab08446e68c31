// The vehicle driving a real level headless. Measures one fixed step of the
// whole game (every component's fixed step — the vehicle's forces, wheels,
// camera follow — plus the 2D and 3D physics steps and trigger dispatch)
// against the 2D physics step alone on the same bodies, and counts heap
// allocations per fixed step once the vehicle drives.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/game_types.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/snap_point.h"

#include "game_player/game_player.h"

namespace {

struct DrivingLevel {
    engine::LogCapture quiet;
    engine::World world;
    engine::SaveStore store;

    DrivingLevel() {
        Kestova::RegisterGameTypes();
        engine::Camera::SetScreenSize({1080, 1920});
        // The game scene as the program loads it: currencies up, the saved level 1.
        kestova_tools::GamePlayer(world, store).LoadScene(1);
        for (int i = 0; i < 10; ++i) Frame(1.0f / 60.0f);
        Kestova::GameController::OnPlayButtonPressed();
        for (int i = 0; i < 60; ++i) Frame(1.0f / 60.0f);
        // Mount the level's tray parts on the points they may use, as a player would.
        Kestova::RoverBehavior* rover = Kestova::LevelController::Rover();
        const Kestova::Level* level = Kestova::LevelController::GetLevel();
        for (const auto& data : level->Parts()) {
            if (data.IsPlacedAlready()) continue;
            for (const auto& ref : rover->AvailableSnapPoints()) {
                Kestova::SnapPoint* point = ref.Get();
                bool allowed = std::find(data.AlowedSlots().begin(), data.AlowedSlots().end(), point->Id()) !=
                               data.AlowedSlots().end();
                bool taken = std::any_of(rover->Parts().begin(), rover->Parts().end(),
                                         [&](const auto& p) { return p && p->SnapPoint() == point; });
                if (allowed && !taken) {
                    rover->PlacePart(data.Part(), point);
                    break;
                }
            }
        }
        for (int i = 0; i < 30; ++i) Frame(1.0f / 60.0f);
        Kestova::LevelController::LaunchVehicle();
        for (int i = 0; i < 50; ++i) Frame(0.02f);  // rolling
    }
    void Frame(float seconds) {
        engine::DrawList2D::Main().Clear();
        world.Tick(seconds);
    }
    ~DrivingLevel() {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }
};

// One frame of 0.02 s holds exactly one fixed step.
void BM_GameFixedStepWhileDriving(benchmark::State& state) {
    DrivingLevel level;
    std::size_t allocations = 0;
    for (auto _ : state) {
        engine::DrawList2D::Main().Clear();  // as the host does before every frame
        std::size_t before = bench::AllocationCount();
        level.world.Tick(0.02f);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Simulated seconds per real second.
    state.counters["x_real_time"] = benchmark::Counter(0.02 * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFixedStepWhileDriving)->Unit(benchmark::kMicrosecond);

void BM_Bare2DPhysicsStepSameBodies(benchmark::State& state) {
    DrivingLevel level;
    auto& physics = level.world.GetOrAddSystem<engine::Physics2DSystem>();
    for (auto _ : state) physics.FixedStep(level.world);
}
BENCHMARK(BM_Bare2DPhysicsStepSameBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
