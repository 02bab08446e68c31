#pragma once
// The Bullet side of engine/physics3d, shared by its sources. Engine-only: the
// game never includes this (nor Bullet).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/pose_write_back.h"
#include "engine/physics3d/physics3d_types.h"

namespace engine {

class Collider3D;
class Rigidbody3D;
class Transform;
struct Pose3D;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
            static_cast<float>(q.z())};
}

// The world pose of an object, without scale.
struct Pose3D {
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
};
Pose3D ReadPose3D(const Transform& transform);
btTransform ToBt(const Pose3D& pose);
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
// True when two poses differ by more than rounding.
bool PoseMoved(const Pose3D& pose, const glm::vec3& position, const glm::quat& rotation);

// What a Bullet collision object stands for: user index kObjectBody with the
// Rigidbody3D as user pointer, or kObjectCollider with the Collider3D (a
// static collider or a trigger). Compound children carry their Collider3D as
// the child shape's user pointer.
inline constexpr int kObjectBody = 1;
inline constexpr int kObjectCollider = 2;

// Where a collider puts its shape: applies the object's scale and keeps the
// shape's volume for the body's mass.
class ShapeSink3D {
public:
    ShapeSink3D(Collider3D& collider, bool onBody);

    // True when the shape goes into a moving body's compound (convex only).
    bool onBody() const { return onBody_; }

    // Sizes in the object's units, before scale.
    void AddBox(const glm::vec3& halfExtents);
    void AddSphere(float radius);
    // Height from tip to tip.
    void AddCapsule(float radius, float height, Axis3D axis);
    void AddCylinder(float radius, float height, Axis3D axis);
    void AddConvexHull(std::span<const glm::vec3> points);
    void AddTriangleMesh(std::span<const glm::vec3> vertices, std::span<const std::int32_t> triangles);
    // Logs "[Physics3D] <Kind> on '<object path>': <message>"; no shape is made.
    void Fail(std::string_view message) const;

private:
    void Keep(btCollisionShape* shape, float volume);
    float AxisScale(Axis3D axis) const;
    float CrossScale(Axis3D axis) const;

    Collider3D& collider_;
    bool onBody_;
    glm::vec3 scale_;  // absolute world scale of the object
};

// One per Physics3DSystem: the Bullet world and the bookkeeping the
// components share.
class Physics3DWorld final : public btOverlapFilterCallback {
public:
    Physics3DWorld();
    ~Physics3DWorld() override;

    void Step(float seconds);
    // Metres per second squared; wakes every body so that resting ones feel it.
    void SetGravity(const glm::vec3& gravity);
    // Teleports what code moved, refreshes layers that changed.
    void SyncTransforms();
    // Sync, then bounding boxes brought up to date for queries.
    void PrepareQuery();

    // Bookkeeping called by the components.
    void AddBody(Rigidbody3D& body);
    void RemoveBody(Rigidbody3D& body);
    void AddOwnObject(Collider3D& collider);
    void RemoveOwnObject(Collider3D& collider);
    // Wakes the bodies whose bounding boxes touch the object's (someone they
    // rest on moves or goes away).
    void WakeNeighbours(btCollisionObject& object);
    // Takes every object out and back in, so that the broadphase asks the
    // filter again (after a change of the layer matrix).
    void RefilterAll();
    // Out and back in for one object; it and what touched it wake up.
    void Refilter(btCollisionObject& object);

    // Queries.
    void Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask, bool all,
             std::vector<RaycastHit>& hits);
    int Overlap(const glm::vec3& center, float radius, LayerMask mask, std::span<Collider3D*> results);
    // The collider a query result stands for; null when it does not pass the
    // mask and trigger rules.
    Collider3D* QueryCollider(const btCollisionObject* object, int childIndex, LayerMask mask) const;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    // Bullet per-substep damping factor for a drag in 1/s.
    float DampingFor(float perSecond) const;
    float substepSeconds() const { return substepSeconds_; }

    // First: Bullet's blocks come from our free lists before the members below take any.
    struct BlocksFirst {
        BlocksFirst();
    } blocksFirst;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int substeps = 2;
    bool queriesHitTriggers = true;
    LayerMask collides[kLayerCount];  // row per layer: the layers it meets
    std::vector<RaycastHit> rayScratch;
    std::vector<Collider3D*> collidersScratch;  // lent to a body being made
    std::vector<btScalar> massesScratch;        // of the compound being built

private:
    void WriteBack();
    bool AnyBodyAwake() const;
    int LayerOf(const btCollisionObject& object) const;

    std::vector<Rigidbody3D*> bodies_;
    std::vector<Collider3D*> ownObjects_;
    WrittenTransforms written_;  // by the current write-back
    float substepSeconds_ = 0.01f;
    bool aabbsStale_ = false;
};

}  // namespace engine
