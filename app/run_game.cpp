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

}  // namespace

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
    if (store->folderInUse()) {
        // Two games on one save would each overwrite the other's progress; the one running keeps it.
        engine::LogError("[Host] Another copy of the game is running on this save; close it first");
        return 1;
    }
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
    // The save on the way out decides the exit code: a run that ends with its progress unwritten (an
    // unusable --save-dir, a read-only folder, a full disk) plays on, says why, and exits with 1.
    // Shared: in the browser the frames, and this hook, outlive this function.
    auto lastSaveFailed = std::make_shared<bool>(false);
    game.save = [saved = store.get(), lastSaveFailed] { *lastSaveFailed = !saved->Save(); };
    if (!options.headless) game.icon = {kWindowIconSize, DrawGameIcon(kWindowIconSize)};  // only a window shows it
    int code = engine::RunHost(options, game);
    if (code == 0 && *lastSaveFailed && !saveDir.empty()) {
        engine::LogError("[Host] the progress of this run could not be saved (see the [Save] errors above)");
        code = 1;
    }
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
