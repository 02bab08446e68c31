#pragma once
// A body of the 3D simulation (obstacle pieces: cups, road-block parts). Its
// Bullet body exists while the component is enabled on an object active in
// the hierarchy; disabling or deactivating takes it out of the world (the
// velocity is dropped), re-enabling recreates it from the object's pose, so
// pooled objects can cycle any number of times.
//
// Kinds of motion:
//   dynamic    moved by gravity (unless useGravity is off), forces and
//              contacts; after every physics step the body writes its full
//              world pose (position and rotation) to the object. When code
//              moves the object (or a parent) between steps, the body is
//              teleported there before the next step, keeping its velocity.
//   kinematic  follows its object's world pose every step (teleported, so it
//              never flings what it touches); it has no velocity of its own,
//              ignores forces and is never moved by contacts.
// Switching kinematic -> dynamic starts the body at rest at its object's
// pose; dynamic -> kinematic stops it.
//
// Shape: the solid colliders on this object and on children without a body
// of their own, as one compound; the authored mass (kilograms) is spread
// over them by volume, which gives the centre of mass and the rotational
// inertia. Without solid colliders the body still falls, and meets nothing.
// The body collides as its own object's layer.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/pose_write_back.h"
#include "engine/physics3d/physics3d_types.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider3D;
class Physics3DWorld;
struct Pose3D;

class Rigidbody3D : public Component {
public:
    Rigidbody3D();
    ~Rigidbody3D() override;

    // Kilograms, > 0.
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Off: the world's gravity does not pull this body (forces still do).
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Velocity damping, 1/s (0 = none): each second of flight the speed drops
    // by about this fraction of itself, as with Rigidbody2D.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);

    // Metres per second, world space. Zero for a kinematic body; setting it
    // on a kinematic body does nothing.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& metresPerSecond);
    // DEGREES per second about the world axes (same convention as
    // Rigidbody2D); zero for a kinematic body.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& degreesPerSecond);
    // Velocity of the body's material at a world point, metres per second.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // Centre of mass relative to the object's position, in the object's
    // rotated frame (metres, unscaled), and in world space.
    glm::vec3 centerOfMass() const;
    glm::vec3 worldCenterOfMass() const;
    // Principal moments of inertia, kg·m² (about the centre of mass).
    glm::vec3 inertiaTensor() const;

    // The body's idea of the object's world pose: where the last step or
    // teleport left it; the object's own pose when there is no body.
    glm::vec3 position() const;
    glm::quat rotation() const;

    // Force in newtons or impulse in newton-seconds (see ForceMode3D), world
    // space, at the centre of mass (no spin) or at a world point (spin from
    // the lever arm). Ignored without a live dynamic body.
    void AddForce(const glm::vec3& force, ForceMode3D mode = ForceMode3D::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode3D mode = ForceMode3D::Force);
    // Shorthand for AddForceAtPosition(impulse, worldPoint, ForceMode3D::Impulse).
    void AddImpulse(const glm::vec3& impulse, const glm::vec3& worldPoint);
    // Torque in newton-metres about world axes (see ForceMode3D for the other modes).
    void AddTorque(const glm::vec3& torque, ForceMode3D mode = ForceMode3D::Force);

    // A resting body sleeps (no simulation cost) until something touches,
    // pushes or moves it.
    bool IsSleeping() const;
    void WakeUp();
    // True while a Bullet body exists (component live).
    bool hasBody() const { return body_ != nullptr; }
    // Solid colliders making the body's shape now.
    int shapeCount() const { return static_cast<int>(shapes_.size()); }

    void Reflect(Fields& f) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Collider3D;
    friend class Physics3DWorld;
    void CreateBody();
    void DestroyBody();
    // Rebuilds the compound from the attached colliders, then mass, centre
    // and inertia; re-enters the world so contacts start afresh.
    void RebuildShape();
    void ApplyMotionKind();
    void ApplyDamping();
    void ApplyMaterial();
    void ReadPoseIntoBody(const Pose3D& pose);  // teleport, keeping the velocity
    void AddToWorld();
    void RemoveFromWorld();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;

    // Run-time state.
    Physics3DWorld* physics_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    bool inWorld_ = false;
    bool building_ = false;              // attaching colliders in bulk: rebuild once at the end
    std::vector<Collider3D*> colliders_;  // attached (with or without shapes yet)
    std::vector<Collider3D*> shapes_;     // in compound order
    int layer_ = 0;                       // the layer the broadphase last saw
    // Centre of mass frame relative to the object frame (unscaled).
    glm::vec3 principalPosition_{0.0f};
    glm::quat principalRotation_ = glm::identity<glm::quat>();
    glm::vec3 inertia_{0.0f};
    glm::vec3 pendingVelocity_{0.0f};  // set while there is no body; used when it is created
    glm::vec3 pendingAngularVelocity_{0.0f};
    // Forces and torques of ForceMode3D::Force/Acceleration, world space,
    // applied over every substep of the next step.
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
    // The object's pose as read right after the last write-back or teleport:
    // a different pose before the step means code moved the object.
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_ = glm::identity<glm::quat>();
    TransformReadStamp poseRead_;  // when the object's pose last agreed with the synced one
    // The body's pose (object frame) after the last write-back or teleport.
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_ = glm::identity<glm::quat>();
    bool dying_ = false;
};

}  // namespace engine
