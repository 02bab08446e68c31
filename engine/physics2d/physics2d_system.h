#pragma once
// The 2D simulation of one World: owns the Box2D world and steps it after the
// components' fixed step (0.02 s), then writes poses back to the objects,
// then calls OnTriggerEnter2D for the trigger contacts that began.
// Components find it with world.GetOrAddSystem<Physics2DSystem>(); the game
// usually goes through the Physics2D facade instead.
#include <glm/vec2.hpp>
#include <memory>
#include <span>

#include "engine/core/world.h"
#include "engine/physics2d/physics2d_types.h"

namespace engine {

class Collider2D;
class Physics2DWorld;
class PhysicsSettings2D;

class Physics2DSystem final : public WorldSystem {
public:
    Physics2DSystem();
    ~Physics2DSystem() override;

    void FixedStep(World& world) override;
    // Interpolated bodies show their drawn poses while the frame is drawn.
    void BeginDraw(World& world) override;
    void EndDraw(World& world) override;

    // Metres per second squared; default (0, -9.81).
    glm::vec2 gravity() const;
    void SetGravity(const glm::vec2& gravity);
    // Box2D solver passes per step; more is stiffer and slower. Defaults 8 and 3.
    int velocityIterations() const;
    int positionIterations() const;
    void SetIterations(int velocityIterations, int positionIterations);
    // Whether the queries below report triggers too (default true).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    // Layer matrix: by default every layer meets every layer. Changes apply to
    // contacts from the next step on. Out-of-range layers are refused.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    LayerMask CollisionMask(int layer) const;  // layers that layer meets
    // Gravity, iterations and the layer matrix from authored settings.
    void ApplySettings(const PhysicsSettings2D& settings);

    // First collider (active, on a layer of the mask) whose shape overlaps
    // the circle, or null; the pointer is valid until a collider is destroyed.
    Collider2D* OverlapCircle(const glm::vec2& center, float radius, LayerMask layerMask = kAllLayers);
    // Fills results with up to results.size() colliders; returns how many.
    int OverlapCircle(const glm::vec2& center, float radius, std::span<Collider2D*> results,
                      LayerMask layerMask = kAllLayers);

    // Teleports bodies whose objects code moved since the last step (done
    // before every step and every query).
    void SyncTransforms();
    // Bodies currently in the Box2D world (for tests and diagnostics).
    int bodyCount() const;

    Physics2DWorld& internal() { return *impl_; }

private:
    std::unique_ptr<Physics2DWorld> impl_;
};

}  // namespace engine
