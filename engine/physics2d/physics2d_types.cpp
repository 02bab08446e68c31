#include "engine/core/type_registry.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

// The 2D physics module's authored kinds; called from RegisterEngineTypes.
void RegisterPhysics2DTypes(TypeRegistry& registry) {
    registry.AddComponent<Rigidbody2D>("Rigidbody2D");
    registry.AddComponent<BoxCollider2D>("BoxCollider2D");
    registry.AddComponent<CircleCollider2D>("CircleCollider2D");
    registry.AddComponent<PolygonCollider2D>("PolygonCollider2D");
    registry.AddComponent<WheelJoint2D>("WheelJoint2D");
    registry.AddAsset<PhysicsSettings2D>("PhysicsSettings2D");
}

}  // namespace engine
