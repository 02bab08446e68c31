#pragma once
// 2D physics for the game: components (Rigidbody2D, Box/Circle/Polygon
// colliders, WheelJoint2D), the authored settings asset and the Physics2D
// facade for queries and the layer matrix. Box2D stays behind these headers.
//
// The facade works on the current world's simulation (World::Current()); with
// no current world queries find nothing and setters do nothing.
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/asset.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/wheel_joint2d.h"

namespace engine {

// Authored physics settings, e.g.
//   {"asset": "PhysicsSettings2D", "gravity": [0, -9.81], "ignore": [[8, 9], [8, 8]]}
// "ignore" lists layer pairs that do not collide (triggers included).
class PhysicsSettings2D : public Asset {
public:
    glm::vec2 gravity{0.0f, -9.81f};  // metres per second squared
    std::vector<std::vector<std::int32_t>> ignore;
    std::int32_t velocityIterations = 8;
    std::int32_t positionIterations = 3;
    bool queriesHitTriggers = true;

    void Reflect(Fields& f) override;
};

class Physics2D {
public:
    Physics2D() = delete;

    static glm::vec2 gravity();
    static void SetGravity(const glm::vec2& metresPerSecondSquared);
    // collide = false makes the two layers pass through each other.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    // True when the two layers do not collide.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void ApplySettings(const PhysicsSettings2D& settings);

    // See Physics2DSystem::OverlapCircle: first hit or null (valid until a
    // collider is destroyed), or fill the caller's buffer (no allocation).
    static Collider2D* OverlapCircle(const glm::vec2& center, float radius, LayerMask layerMask = kAllLayers);
    static int OverlapCircle(const glm::vec2& center, float radius, std::span<Collider2D*> results,
                             LayerMask layerMask = kAllLayers);

    // The current world's simulation, or null without a current world.
    static Physics2DSystem* System();
};

}  // namespace engine
