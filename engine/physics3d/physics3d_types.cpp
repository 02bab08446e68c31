/*
 * Enters the rigid body, the five concrete colliders and the physics settings in the registry,
 * each under a string equal to its class name; components and assets go through separate calls.
 */
#include "engine/core/type_registry.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

// The 3D physics module's authored kinds; called from RegisterEngineTypes.
void RegisterPhysics3DTypes(TypeRegistry& registry) {
    registry.AddComponent<Rigidbody3D>("Rigidbody3D");
    registry.AddComponent<BoxCollider3D>("BoxCollider3D");
    registry.AddComponent<SphereCollider3D>("SphereCollider3D");
    registry.AddComponent<CapsuleCollider3D>("CapsuleCollider3D");
    registry.AddComponent<CylinderCollider3D>("CylinderCollider3D");
    registry.AddComponent<MeshCollider3D>("MeshCollider3D");
    registry.AddAsset<PhysicsSettings3D>("PhysicsSettings3D");
}

}  // namespace engine
