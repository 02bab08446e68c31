#pragma once
// The Box2D side of engine/physics2d, shared by its sources. Engine-only: the
// game never includes this (nor Box2D).
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>  // closest points (not in the umbrella header)

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/pose_write_back.h"
#include "engine/core/ref.h"
#include "engine/physics2d/physics2d_types.h"

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class Transform;
class WheelJoint2D;
class World;

// Box2D asserts (aborting even a release build) on values it cannot simulate:
// every number handed to it goes through these, whatever authored data or
// game arithmetic produced it. A non-finite value becomes 0.
constexpr float kMaxCoordinate2D = 1e7f;  // metres; far beyond any level
constexpr float kMaxForce2D = 1e9f;       // newtons, newton-metres, impulses
constexpr float kMaxRate2D = 1e6f;        // damping per second, radians per second
constexpr float kMaxShape2D = 1e5f;       // metres from a body to any corner of its shapes
inline float Bounded2D(float v, float limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0f; }
inline float NonNegative2D(float v, float limit) { return std::isfinite(v) ? std::clamp(v, 0.0f, limit) : 0.0f; }
inline float Damping2D(float v) { return NonNegative2D(v, kMaxRate2D); }
inline b2Vec2 ToB2(const glm::vec2& v) { return {Bounded2D(v.x, kMaxCoordinate2D), Bounded2D(v.y, kMaxCoordinate2D)}; }
inline b2Vec2 ForceToB2(const glm::vec2& v) { return {Bounded2D(v.x, kMaxForce2D), Bounded2D(v.y, kMaxForce2D)}; }
inline float AngleToB2(float degrees) { return std::isfinite(degrees) ? glm::radians(degrees) : 0.0f; }
inline float AngularRateToB2(float degreesPerSecond) { return Bounded2D(glm::radians(degreesPerSecond), kMaxRate2D); }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The 2D pose of an object: world x, y (metres) and z rotation (degrees).
struct Pose2D {
    glm::vec2 position{0.0f};
    float angle = 0.0f;
};
Pose2D ReadPose(const Transform& transform);
// Writes x, y and the z rotation; keeps z and the x/y rotations.
void WritePose(Transform& transform, const glm::vec2& position, float degrees);
// True when two poses differ by more than rounding (angles compared modulo 360).
bool PoseMoved(const Pose2D& pose, const glm::vec2& position, float degrees);

// Where a collider puts its shapes: maps collider-local points (object units,
// before scale) into the frame of the body it is attached to and makes the
// fixtures with the collider's material.
class ShapeSink {
public:
    ShapeSink(Collider2D& collider, b2Body& body, bool staticBody, const glm::vec2& framePosition, float frameAngle);

    glm::vec2 ToBody(const glm::vec2& colliderLocal) const;
    float ScaleRadius(float radius) const;  // by the larger of the x and y scales
    bool staticBody() const { return staticBody_; }

    void AddCircle(const glm::vec2& centerInBody, float radius);
    // Convex, counter-clockwise, 3..8 corners.
    void AddPolygon(std::span<const glm::vec2> corners);
    // Closed outline, counter-clockwise, at least 3 corners: one edge per side.
    void AddLoop(std::span<const glm::vec2> outline);
    // The world's buffers for an outline being built (they keep their capacity).
    std::vector<glm::vec2>& MappedBuffer() const;
    std::vector<glm::vec2>& OutlineBuffer() const;
    // Logs "[Physics2D] <Kind> on '<object path>': <message>"; no shape is made.
    void Fail(std::string_view message) const;

private:
    b2Fixture* Make(const b2Shape& shape);

    Collider2D& collider_;
    b2Body& body_;
    bool staticBody_;
    glm::vec2 framePosition_;
    float frameCos_, frameSin_;
};

// One per Physics2DSystem: the b2World and the bookkeeping the components
// share. Box2D's callbacks only record things; nothing of the scene changes
// while the world is stepping.
class Physics2DWorld final : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
public:
    Physics2DWorld();
    ~Physics2DWorld() override;

    void Step(World& world, float seconds);
    // Brings bodies and static colliders to their objects' poses and scales.
    // Skipped when no transform took a stamp and no body or collider came,
    // went or changed since the last sync: a query earlier in the step has
    // then already done it (one sync per step, not one per query and step).
    void SyncTransforms();
    // A body or collider came, went, or changed how it is simulated: the next sync walks everything.
    void MembershipChanged() { synced_ = false; }

    // Interpolation (interpolation2d.cpp): each step remembers the poses it
    // starts from; while a frame is drawn the objects show the blend, and
    // afterwards exactly what they held before.
    void ShowDrawnPoses(float fraction);
    void RestoreTruePoses();

    // Bookkeeping called by the components.
    void BodyCreated(Rigidbody2D& body);
    void BodyDestroying(Rigidbody2D& body);
    void AddStaticCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);  // from every list, with its trigger state
    void AddLoopCollider(Collider2D& collider);
    void JointEnabled(WheelJoint2D& joint);
    void JointDisabled(WheelJoint2D& joint);
    void RefilterAll();

    // Queries: colliders overlapping a circle (mask and trigger rules applied).
    int Overlap(const glm::vec2& center, float radius, LayerMask mask, std::span<Collider2D*> results);

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    b2World world;
    int velocityIterations = 8;  // fewer: joints and stacks go soft
    int positionIterations = 3;  // fewer: more visible overlap after hard hits
    bool queriesHitTriggers = true;
    LayerMask collides[kLayerCount];  // row per layer: the layers it meets
    std::vector<Collider2D*> collidersScratch;  // lent to a body being made
    std::vector<glm::vec2> mappedScratch, outlineScratch;  // lent to the outline being built (ShapeSink)

private:
    static bool Interpolates(const Rigidbody2D& body);
    void RememberPreviousPoses();
    void WriteBack();
    void DispatchTriggers(World& world);

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> staticColliders_;
    bool synced_ = false;             // the last sync's result still holds, while no stamp is newer than...
    std::uint64_t syncedStamp_ = 0;   // ...the transform stamp it ended at
    std::vector<Collider2D*> loopColliders_;
    std::vector<WheelJoint2D*> joints_;
    std::vector<WheelJoint2D*> jointsScratch_;
    std::vector<Collider2D*> rescaleScratch_;
    WrittenTransforms written_;  // by the current write-back, or by the drawn poses being shown
    std::vector<Rigidbody2D*> drawOrder_;  // bodies parents first while a frame is drawn; bodies_ keeps its order
    // Touching fixture pairs per collider pair with a trigger: the enter
    // callback fires when the count leaves zero. A flat list: a handful of
    // pairs touch at a time, and it keeps its capacity, so a contact beginning
    // during the drive allocates nothing.
    struct SensorTouch {
        std::pair<Collider2D*, Collider2D*> pair;
        int count;
    };
    std::vector<SensorTouch> sensorTouches_;
    // Enters found in the step, and the ones being delivered (swapped, so both keep their capacity).
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> pendingEnters_;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> deliveringEnters_;
    std::vector<Ref<Component>> receiversScratch_;  // one delivery's receivers
    float lastStep_ = 0.02f;
};

}  // namespace engine
