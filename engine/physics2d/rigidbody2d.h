#pragma once
// A body of the 2D simulation. Its Box2D body exists while the component is
// enabled on an object active in the hierarchy; disabling or deactivating
// takes it out of the world (velocity is dropped), re-enabling recreates it
// from the object's current pose.
//
// Pose: after each physics step the body writes its world x, y and its
// z rotation to the object (z position and x/y rotations are kept). When code
// moves the object (or a parent) between steps, the body is teleported to the
// new pose before the next step, keeping its velocity.
//
// Interpolation (RigidbodyInterpolation2D::Interpolate, for what the camera
// follows): while a frame is drawn (World::BeginDraw to EndDraw) the object
// shows a drawn pose, the blend of the poses before and after the last step
// by the time run past it, so it moves evenly at any frame rate; game code
// and the simulation only ever see the true pose. Extrapolate draws as None.
//
// Colliders on this object and on children without a body of their own make
// its shape (see Collider2D). Mass: the authored mass in kilograms, spread
// like the colliders' areas; with useAutoMass the colliders give it at one
// kilogram per square metre.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics2d/physics2d_types.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2DSystem;
class Physics2DWorld;

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    BodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(BodyType2D type);
    // Off: the body leaves the simulation (no movement, no contacts, no
    // queries) but keeps every setting and its velocity; on again: it resumes
    // from the object's current pose.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // Kilograms. The authored mass, or the colliders' with useAutoMass.
    float mass() const;
    void SetMass(float kilograms);  // must be > 0
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool automatic);
    // Rotational inertia about the centre of mass, kg·m².
    float inertia() const;

    // Velocity damping, 1/s (0 = none).
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    // Multiplies the world's gravity for this body (0 = floats).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    CollisionDetectionMode2D collisionDetection() const { return collisionDetection_; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);
    RigidbodyInterpolation2D interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation2D mode) { interpolation_ = mode; }  // from the next step on

    // Metres per second, world space.
    glm::vec2 velocity() const;
    void SetVelocity(const glm::vec2& metresPerSecond);
    // DEGREES per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Velocity of the body's material at a world point, metres per second.
    glm::vec2 GetPointVelocity(const glm::vec2& worldPoint) const;

    // Centre of mass in the body's local frame (metres, unscaled, relative to
    // the object's position). Setting it overrides the colliders' centroid
    // until ResetCenterOfMass.
    glm::vec2 centerOfMass() const;
    void SetCenterOfMass(const glm::vec2& local);
    void ResetCenterOfMass();
    glm::vec2 worldCenterOfMass() const;

    // The body's world position (metres) and rotation (degrees, not wrapped);
    // the object's when there is no body.
    glm::vec2 position() const;
    float rotation() const;

    // Force in newtons or impulse in newton-seconds, world space, at the
    // centre of mass (no spin) or at a world point (spin from the lever arm).
    // Ignored without a live dynamic body.
    void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(const glm::vec2& force, const glm::vec2& worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Torque in newton-metres, or angular impulse in newton-metre-seconds;
    // counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Moves the body to a world position during the next step: a kinematic
    // body gets the velocity that takes it there (so it pushes what is in
    // the way), other bodies are placed there.
    void MovePosition(const glm::vec2& worldPosition);

    bool IsAwake() const;
    void WakeUp();
    // True while a Box2D body exists (component live); the simulated switch
    // does not change it.
    bool hasBody() const { return body_ != nullptr; }

    void Reflect(Fields& f) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Collider2D;
    friend class Physics2DWorld;
    friend class WheelJoint2D;
    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void RebuildColliders();

    BodyType2D bodyType_ = BodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;

    // Run-time state.
    b2Body* body_ = nullptr;
    Physics2DWorld* physics_ = nullptr;
    std::vector<Collider2D*> colliders_;  // attached (with or without fixtures yet)
    glm::vec2 pendingVelocity_{0.0f};     // applied when the body is created
    float pendingAngularVelocity_ = 0.0f;  // degrees per second
    bool customCenter_ = false;
    glm::vec2 center_{0.0f};
    bool hasMove_ = false;
    glm::vec2 moveTarget_{0.0f};
    glm::vec2 savedVelocity_{0.0f};  // of a kinematic body during a MovePosition step
    bool restoreVelocity_ = false;
    // The object's pose as read right after the last write-back or teleport:
    // a different pose before the step means code moved the object.
    glm::vec2 syncedPosition_{0.0f};
    float syncedAngle_ = 0.0f;  // degrees
    glm::vec2 writtenBodyPosition_{0.0f};
    float writtenBodyAngle_ = 0.0f;  // radians
    bool dying_ = false;
    bool warnedMass_ = false;
    // Interpolation (engine/physics2d/interpolation2d.cpp): the body's pose
    // before the last step, and the object's own local pose while a drawn
    // one is shown, to put back bit for bit.
    glm::vec2 previousPosition_{0.0f};
    float previousAngle_ = 0.0f;  // radians
    bool hasPreviousPose_ = false;
    bool showsDrawnPose_ = false;
    bool movedByCode_ = false;  // since the last step, as read before any drawn pose was shown
    glm::vec3 heldLocalPosition_{0.0f};
    glm::quat heldLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
