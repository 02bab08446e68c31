#include "run_game.h"

#include <memory>

#include "game_icon.h"
#include "game_start.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/controller_rumble.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/host.h"
#include "engine/save/save_store.h"
#include "engine/save/save_system.h"
#include "game/core/haptic.h"
#include "game/core/haptic_wrappers.h"

namespace kestova_app {

namespace {
constexpr int kWindowIconSize = 64;
}

int RunGame(const engine::HostOptions& options) {
    // Without its data the game cannot show anything: one clear line, before any window opens.
    engine::DataPaths data = engine::FindDataPaths(options.assetsDir, engine::ProgramDataDirectory());
    if (!data.ok()) {
        engine::LogError("[Host] " + data.error);
        return 1;
    }
    engine::UseDataPaths(data);

    std::filesystem::path saveDir = options.saveDir.empty() ? engine::DefaultSaveDirectory() : std::filesystem::path(options.saveDir);
    // On the heap: in the browser the game goes on after RunHost has left this frame.
    auto store = std::make_unique<engine::SaveStore>();
    if (!saveDir.empty()) store->Open(saveDir);  // an empty path leaves it in memory (Save says so)
    engine::SaveStore::SetMain(store.get());

    engine::GameHooks game;
    engine::audio::OpenDevice(options.headless);
    engine::NullAudioDevice* listened = options.audioOutFile.empty() ? nullptr : engine::audio::NullDevice();
    if (!options.audioOutFile.empty() && !listened)
        engine::LogWarning("[Host] --audio-out records headless runs only; nothing is written.");
    if (listened) listened->KeepOutput(true);
    // Headless runs vibrate nothing; the recording back-end keeps them off the controller.
    if (options.headless)
        Kestova::Haptic::SetWrapperFactory([] { return std::make_unique<Kestova::NullHapticWrapper>(); });
    game.start = [&options](engine::World& world) {
        world.GetOrAddSystem<engine::SaveStoreSystem>();  // the delayed automatic save
        world.GetOrAddSystem<engine::AudioSystem>();      // feeds the null device when headless
        return StartGame(world, options.scene, options.level.value_or(0));
    };
    game.save = [saved = store.get()] { saved->Save(); };
    if (!options.headless) game.icon = {kWindowIconSize, DrawGameIcon(kWindowIconSize)};  // only a window shows it
    int code = engine::RunHost(options, game);
    engine::ControllerRumble::Close();
    if (listened) {
        engine::AudioSamples mix;
        mix.sampleRate = listened->mixer().sampleRate();
        mix.channels = engine::Mixer::kChannels;
        mix.data = listened->output();
        if (!engine::WriteWav(options.audioOutFile, mix))
            engine::LogError("[Host] Could not write the run's audio to '" + options.audioOutFile + "'.");
    }
    engine::audio::CloseDevice();

    engine::SaveStore::SetMain(nullptr);
    return code;
}

}  // namespace kestova_app
