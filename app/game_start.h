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
// small loop-and-drawing demo). A level above 0 is played from in this run
// without touching the saved level number. False when the scene could not be
// loaded.
bool StartGame(engine::World& world, const std::string& scene, int level = 0);

}  // namespace kestova_app
