// Level files: the real game scene is loaded once; each input is read as a
// Level and populated into it (strips, coins, tapes, props, the finish) as the
// game loads a level, then a few frames run and everything goes back to the pools.
#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/game_pause.h"
#include "engine/save/save_store.h"
#include "fuzz/fuzz_support.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_controller.h"

using namespace fuzz_support;

namespace {

constexpr int kFrames = 3;

// Members in this order: the world goes first at exit (its controllers return
// their pools), then the store, then the level the world last showed.
struct GameScene {
    std::unique_ptr<engine::Asset> shown;  // the level on show, alive until the next one replaced it
    engine::SaveStore store;               // memory only: nothing is written
    engine::World world;
    GameScene() {
        engine::LogCapture quiet;
        world.MakeCurrent();
        engine::SaveStore::SetMain(&store);
        auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
        Check(module != nullptr, "the currencies load");
        const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
        Check(engine::Assets::Main().LoadScene("scenes/game", world), "the game scene loads");
        Kestova::GameController::OnPlayButtonPressed();
    }
};

GameScene& Scene() {
    static GameScene scene;
    return scene;
}

}  // namespace

// The scene loads before the first input, so its few seconds never count against an input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartOnce();
    Scene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameScene& scene = Scene();

    engine::LogCapture quiet;
    std::unique_ptr<engine::Asset> asset = engine::Assets::Main().ReadAsset(Text(data, size), "fuzz_level.json");
    auto* level = dynamic_cast<Kestova::Level*>(asset.get());
    if (!level) return 0;
    Kestova::GameController::ResetLevel();
    Kestova::LevelController::LoadLevel(level);
    scene.shown = std::move(asset);
    // Through a pause, as the hosts run frames: it clears the 2D list each frame, which otherwise grows
    // with every input of a long run (2.5 GB in ten minutes).
    engine::GamePause frames;
    for (int frame = 0; frame < kFrames; ++frame) frames.Frame(scene.world, 1.0f / 60.0f);
    return 0;
}
