#include "game_start.h"

#include "demo_scene.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"

namespace kestova_app {

namespace {
// The start-up scene: its initializer brings the services up and loads the game scene.
constexpr const char* kStartScene = "scenes/init";
constexpr const char* kCurrencyModule = "economy/currency_init";
}  // namespace

bool StartGame(engine::World& world, const std::string& scene, int level) {
    if (scene == "demo") {
        BuildDemoScene(world);
        return true;
    }
    auto& assets = engine::Assets::Main();
    // Another scene asked for by name starts without the start-up scene; the
    // currencies are all such a scene may need of it.
    if (!scene.empty() && scene != kStartScene)
        if (const auto* module = assets.Load<Kestova::CurrencyInitModule>(kCurrencyModule))
            const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
    Kestova::GameController::PlayFromLevel(level);
    const std::string name = scene.empty() ? kStartScene : scene;
    if (!assets.LoadScene(name, world)) {
        engine::LogError("[Game] The scene '" + name + "' could not be loaded.");
        return false;
    }
    return true;
}

}  // namespace kestova_app
