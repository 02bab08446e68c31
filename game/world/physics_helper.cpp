/*
 * Checks the layer number before looking for the component, so colliders on other layers are
 * turned away without a lookup, and triggers receive either the vehicle or null.
 */
#include "game/world/physics_helper.h"

#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "game/vehicle/rover_behavior.h"

namespace Kestova {

bool PhysicsHelper::CompareLayer(const engine::SceneObject& object, PhysicsLayer layer) {
    return object.layer() == LayerNumber(layer);
}

bool PhysicsHelper::CompareLayer(const engine::Component& component, PhysicsLayer layer) {
    return CompareLayer(component.object(), layer);
}

RoverBehavior* PhysicsHelper::GetRover(const engine::Collider2D& collider) {
    if (!CompareLayer(collider, PhysicsLayer::Rover)) return nullptr;
    return collider.object().GetComponent<RoverBehavior>();
}

}  // namespace Kestova
