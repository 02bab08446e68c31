// What a save costs the game thread, with the real game's records: the game
// scene loaded headless on a save folder of its own (under $TMPDIR or /tmp),
// every record the game asks for at start-up, the level number changed before
// each save so the file's text changes too.
//   BM_MilestoneSave/async:0  Save(): the whole write on the calling thread, as
//                             the automatic save and every milestone ran it
//                             before (serialise, write, fsync, rename, fsync of
//                             the folder).
//   BM_MilestoneSave/async:1  SaveNow(): what a milestone costs the game thread
//                             now (serialise, hand the text to the writer
//                             thread). The writer's work is waited for outside
//                             the timing, so every save is a whole one and none
//                             is merged into the next.
// Counter: bytes (the file's size).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/game_types.h"

#include "game_player/game_player.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
    const char* base = std::getenv("TMPDIR");
    return fs::path(base && *base ? base : "/tmp") / ("kestova_save_bench." + std::to_string(::getpid()));
}

struct GameOnDisk {
    engine::LogCapture quiet;
    fs::path folder = BenchFolder();
    engine::World world;
    engine::SaveStore store;

    GameOnDisk() {
        fs::remove_all(folder);
        store.Open(folder);
        Kestova::RegisterGameTypes();
        engine::Camera::SetScreenSize({1080, 1920});
        kestova_tools::GamePlayer player(world, store);
        player.LoadScene(1);
        player.Frames(30);
    }
    ~GameOnDisk() {
        world.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
        store.Save();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_MilestoneSave(benchmark::State& state) {
    const bool async = state.range(0) != 0;
    GameOnDisk game;
    auto* level = game.store.GetSaveObject<Kestova::SimpleIntSave>(Kestova::GameController::LEVEL_NUMBER_HASH);
    int number = 1;
    for (auto _ : state) {
        level->SetValue(++number);
        if (async) {
            game.store.SaveNow();
            state.PauseTiming();
            game.store.WaitForWrites();
            state.ResumeTiming();
        } else {
            game.store.Save();
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(game.store.FilePath()));
}
BENCHMARK(BM_MilestoneSave)->ArgName("async")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
