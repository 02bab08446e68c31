#pragma once
// Layer and tag constants shared by the world and the vehicle, and the one
// test every world trigger makes: is the entering collider the vehicle's?
#include <cstdint>
#include <string_view>

#include "engine/core/layers.h"
#include "game/flow/level_enums.h"

namespace engine {
class Collider2D;
class Component;
class SceneObject;
}  // namespace engine

namespace Kestova {

class RoverBehavior;

class PhysicsHelper {
public:
    PhysicsHelper() = delete;

    // Engine layer numbers by name; -1 when the engine has no layer of that name.
    static constexpr int LAYER_DEFAULT = engine::NameToLayer("Default");
    static constexpr int LAYER_PLAYER = engine::NameToLayer("Player");

    static constexpr std::string_view TAG_PLAYER = "Player";
    static constexpr std::string_view TAG_VISUALS = "Visuals";  // build visuals, read by drag and drop
    static constexpr std::string_view TAG_PART = "Part";

    static void Init() {}
    // 1 shifted left by the layer number.
    static std::uint32_t GetLayerMask(PhysicsLayer layer) { return LayerMask(layer); }
    static bool CompareLayer(const engine::SceneObject& object, PhysicsLayer layer);
    static bool CompareLayer(const engine::Component& component, PhysicsLayer layer);

    // The vehicle when the collider lies on layer Rover and its object carries
    // a RoverBehavior; null for anything else (wheels, props, the floor).
    static RoverBehavior* GetRover(const engine::Collider2D& collider);
};

}  // namespace Kestova
