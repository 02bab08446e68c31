#include "run_game.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "game_icon.h"
#include "game_start.h"
#include "engine/audio/audio_device.h"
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

// Empty when the folder exists (or could be made) and this process may write in it; otherwise why not.
std::string UnusableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return "it is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}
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
    // A folder asked for by name that cannot hold the save would lose the whole run's progress: say so
    // and run nothing, rather than play on with every save failing.
    if (!options.saveDir.empty()) {
        if (std::string problem = UnusableFolder(saveDir); !problem.empty()) {
            engine::LogError("[Host] --save-dir " + options.saveDir + " cannot hold the save: " + problem +
                             "; nothing was run");
            return 1;
        }
    }
    // On the heap: in the browser the game goes on after RunHost has left this frame.
    auto store = std::make_unique<engine::SaveStore>();
    if (!saveDir.empty()) store->Open(saveDir);  // an empty path leaves it in memory (Save says so)
    engine::SaveStore::SetMain(store.get());

    engine::GameHooks game;
    engine::audio::OpenDevice(options.headless);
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
    engine::audio::CloseDevice();

    engine::SaveStore::SetMain(nullptr);
    return code;
}

}  // namespace kestova_app
