#pragma once
// The game's start-up: the first scene.
#include <string>

namespace engine {
class World;
}

namespace kestova_app {

// Loads the scene asset: the start-up scene when empty (it brings up the
// services and then loads the game scene behind the loading screen); any
// other scene directly, with only the currencies started ("demo" builds the
// small loop-and-drawing demo). False when the scene could not be loaded.
bool StartGame(engine::World& world, const std::string& scene);

}  // namespace kestova_app
