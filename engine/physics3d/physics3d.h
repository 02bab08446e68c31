#pragma once
// 3D physics for the game: components (Rigidbody3D; box, sphere, capsule,
// cylinder and mesh colliders), the authored settings asset and the Physics3D
// facade for ray casts, overlaps and the layer matrix. Bullet stays behind
// these headers.
//
// The facade works on the current world's simulation (World::Current()); with
// no current world queries find nothing and setters do nothing.
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/asset.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/physics3d_system.h"
#include "engine/physics3d/physics3d_types.h"
#include "engine/physics3d/rigidbody3d.h"

namespace engine {

struct Ray;  // engine/render/ray.h

// Authored physics settings, e.g.
//   {"asset": "PhysicsSettings3D", "gravity": [0, -9.81, 0], "ignore": [[8, 9]], "substeps": 2}
// "ignore" lists layer pairs that do not collide.
class PhysicsSettings3D : public Asset {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // metres per second squared
    std::vector<std::vector<std::int32_t>> ignore;
    std::int32_t substeps = 2;
    std::int32_t solverIterations = 10;
    bool queriesHitTriggers = true;

    void Reflect(Fields& f) override;
};

class Physics3D {
public:
    Physics3D() = delete;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& metresPerSecondSquared);
    // collide = false makes the two layers pass through each other.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    // True when the two layers do not collide.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ApplySettings(const PhysicsSettings3D& settings);

    // See Physics3DSystem: the nearest hit (empty when none; the collider
    // pointer is valid until that collider is destroyed), every hit nearest
    // first, and the colliders overlapping a sphere.
    static RaycastHit Raycast(const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance = Physics3DSystem::kUnlimited, LayerMask layerMask = kAllLayers);
    static RaycastHit Raycast(const Ray& ray, float maxDistance = Physics3DSystem::kUnlimited,
                              LayerMask layerMask = kAllLayers);
    static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Physics3DSystem::kUnlimited, LayerMask layerMask = kAllLayers);
    static int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider3D*> results,
                             LayerMask layerMask = kAllLayers);

    // The current world's simulation, or null without a current world.
    static Physics3DSystem* System();
};

}  // namespace engine
