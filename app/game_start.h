#pragma once
// The game's start-up: services first (currencies read their saved amounts),
// then the first scene.
#include <string>

namespace engine {
class World;
}

namespace kestova_app {

// Loads the scene asset (the game scene when empty; "demo" builds the small
// loop-and-drawing demo). A level above 0 is played from in this run without
// touching the saved level number. False when the scene could not be loaded.
bool StartGame(engine::World& world, const std::string& scene, int level = 0);

}  // namespace kestova_app
