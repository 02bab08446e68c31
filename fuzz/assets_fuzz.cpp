// Authored JSON files: a data asset, a template or a scene, read the way the
// game reads its files (from a folder that also holds every authored asset, so
// references resolve), then a few frames of whatever was built.
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/game_pause.h"
#include "engine/platform/ads_manager.h"
#include "engine/platform/scene_loader.h"
#include "fuzz/fuzz_support.h"
#include "game/core/haptic.h"
#include "game/core/initializer.h"
#include "game/economy/currencies_controller.h"

using namespace fuzz_support;
namespace fs = std::filesystem;

namespace {

constexpr const char* kInputName = "fuzz_input";
constexpr int kFrames = 3;

// A scratch folder linking every authored folder, with the input beside them.
const fs::path& AssetsRoot() {
    static const fs::path root = [] {
        fs::path dir = ScratchDir() / "assets";
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(KESTOVA_SOURCE_DIR "/assets"))
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartOnce();
    std::string_view text = Text(data, size);
    WriteFile(AssetsRoot() / (std::string(kInputName) + ".json"), text);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);

    engine::LogCapture quiet;
    engine::Assets assets(AssetsRoot().string());  // outlives the world: objects point at its assets
    engine::World world;
    world.MakeCurrent();
    if (doc.is_object() && doc.contains("asset")) {
        assets.LoadAny(kInputName);
    } else if (doc.is_object() && doc.contains("template")) {
        if (const engine::SceneObject* root = assets.Template(kInputName)) engine::Instantiate(*root, nullptr, &world);
    } else if (doc.is_object() && doc.contains("scene")) {
        assets.LoadScene(kInputName, world);
    } else {
        assets.LoadObjects(text, world, nullptr, "fuzz_input.json");
    }
    engine::GamePause frames;  // as the hosts run frames: the 2D list cleared each one
    for (int frame = 0; frame < kFrames; ++frame) frames.Frame(world, 1.0f / 60.0f);
    world.BeginSceneLoad();
    world.CollectGarbage();
    // The game starts these services once per process, with assets that live as long; here the
    // assets go with each input, so the services go back to their start state (as between tests).
    Kestova::Initializer::ResetForTests();
    engine::SceneLoader::ResetForTests();
    engine::AdsManager::ResetForTests();
    Kestova::CurrenciesController::ResetForTests();
    Kestova::Haptic::ResetForTests();
    return 0;
}
