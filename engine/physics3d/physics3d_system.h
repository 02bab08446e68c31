#pragma once
// The 3D simulation of one World: owns the Bullet world and steps it after
// the components' fixed step (0.02 s, split into equal substeps), then writes
// the dynamic bodies' poses back to their objects. Same inputs, same results:
// nothing depends on addresses or wall-clock time.
// Components find it with world.GetOrAddSystem<Physics3DSystem>(); the game
// usually goes through the Physics3D facade instead.
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics3d/physics3d_types.h"

namespace engine {

class Collider3D;
class Physics3DWorld;
class PhysicsSettings3D;

class Physics3DSystem final : public WorldSystem {
public:
    Physics3DSystem();
    ~Physics3DSystem() override;

    void FixedStep(World& world) override;

    // Metres per second squared; default (0, -9.81, 0).
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& metresPerSecondSquared);
    // Substeps per fixed step (default 2, i.e. 0.01 s): more keeps fast small
    // pieces from passing through thin ground, at the cost of time.
    int substeps() const;
    void SetSubsteps(int substeps);  // 1..16
    // Solver passes per substep (default 10); fewer makes piles soft.
    int solverIterations() const;
    void SetSolverIterations(int iterations);  // 1..100
    // Whether the queries below report triggers (default true: pick targets are triggers).
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    // Layer matrix: by default every layer meets every layer; changes apply
    // from the next step. Out-of-range layers are refused.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    LayerMask CollisionMask(int layer) const;  // layers that layer meets
    // Gravity, substeps, iterations, trigger queries and the layer matrix.
    void ApplySettings(const PhysicsSettings3D& settings);

    // Nearest collider (active, on a layer of the mask) the ray meets within
    // maxDistance metres; an empty hit when none. The direction need not be
    // unit length but must not be zero. Rays starting inside a shape do not
    // report that shape.
    RaycastHit Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kUnlimited,
                       LayerMask layerMask = kAllLayers);
    // Every collider the ray meets, nearest first, into hits (cleared first);
    // returns the count.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = kUnlimited, LayerMask layerMask = kAllLayers);
    // Colliders whose shapes overlap the sphere (metres, world), up to
    // results.size(); returns how many. No allocation.
    int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider3D*> results,
                      LayerMask layerMask = kAllLayers);

    // Teleports bodies and static colliders whose objects code moved since
    // the last step (done before every step and every query).
    void SyncTransforms();
    // Rigid bodies, and all collision objects (bodies, static colliders,
    // triggers), currently in the Bullet world; for tests and diagnostics.
    int bodyCount() const;
    int collisionObjectCount() const;

    // Rays longer than this are cut to it (metres).
    static constexpr float kUnlimited = 1.0e5f;

    Physics3DWorld& internal() { return *impl_; }

private:
    std::unique_ptr<Physics3DWorld> impl_;
};

}  // namespace engine
