#include "run_game.h"

#include "game_start.h"
#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "engine/platform/host.h"
#include "engine/save/save_store.h"
#include "engine/save/save_system.h"

namespace kestova_app {

int RunGame(const engine::HostOptions& options) {
    std::filesystem::path saveDir = options.saveDir.empty() ? engine::DefaultSaveDirectory() : std::filesystem::path(options.saveDir);
    engine::SaveStore store;
    if (!saveDir.empty()) store.Open(saveDir);  // an empty path leaves it in memory (Save says so)
    engine::SaveStore::SetMain(&store);

    engine::GameHooks game;
    engine::audio::OpenDevice(options.headless);
    game.start = [&options](engine::World& world) {
        world.GetOrAddSystem<engine::SaveStoreSystem>();  // the delayed automatic save
        world.GetOrAddSystem<engine::AudioSystem>();      // feeds the null device when headless
        return StartGame(world, options.scene);
    };
    game.save = [&store] { store.Save(); };
    int code = engine::RunHost(options, game);
    engine::audio::CloseDevice();

    engine::SaveStore::SetMain(nullptr);
    return code;
}

}  // namespace kestova_app
