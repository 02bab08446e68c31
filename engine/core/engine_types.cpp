/*
 * Fills a registry with the engine's component and asset kinds, each under a text name. The
 * physics kinds are added directly, while each other module adds its own through one function
 * called at the end. Component::TypeName later asks the registry for a name by an object's dynamic
 * type.
 */
#include "engine/core/type_registry.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

// These are declared by hand, so a parameter list that no longer matches its definition shows up
// at link time, not here.
void RegisterRenderTypes(TypeRegistry& registry);  // engine/render/render_types.cpp
void RegisterUiTypes(TypeRegistry& registry);      // engine/ui/ui_types.cpp
void RegisterAudioTypes(TypeRegistry& registry);   // engine/audio/audio_types.cpp
void RegisterEffectsTypes(TypeRegistry& registry); // engine/effects/effects_types.cpp
void RegisterAnimTypes(TypeRegistry& registry);    // engine/anim/anim_types.cpp
void RegisterPlatformTypes(TypeRegistry& registry); // engine/platform/platform_types.cpp

void RegisterEngineTypes(TypeRegistry& registry) {
    // Each engine module adds its component and asset kinds here.
    registry.AddComponent<Rigidbody2D>("Rigidbody2D");
    // The text is independent of the class name: renaming the class leaves it unchanged.
    registry.AddComponent<BoxCollider2D>("BoxCollider2D");
    registry.AddComponent<CircleCollider2D>("CircleCollider2D");
    registry.AddComponent<PolygonCollider2D>("PolygonCollider2D");
    registry.AddComponent<WheelJoint2D>("WheelJoint2D");
    registry.AddAsset<PhysicsSettings2D>("PhysicsSettings2D");
    registry.AddComponent<Rigidbody3D>("Rigidbody3D");
    registry.AddComponent<BoxCollider3D>("BoxCollider3D");
    registry.AddComponent<SphereCollider3D>("SphereCollider3D");
    registry.AddComponent<CapsuleCollider3D>("CapsuleCollider3D");
    registry.AddComponent<CylinderCollider3D>("CylinderCollider3D");
    registry.AddComponent<MeshCollider3D>("MeshCollider3D");
    registry.AddAsset<PhysicsSettings3D>("PhysicsSettings3D");
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterEffectsTypes(registry);
    RegisterAnimTypes(registry);
    RegisterPlatformTypes(registry);
}

}  // namespace engine
