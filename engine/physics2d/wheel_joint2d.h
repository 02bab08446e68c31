#pragma once
// A wheel on a sprung axle: put it on the wheel's object (which has a
// Rigidbody2D) and point connectedBody at the chassis. The wheel turns freely
// about its anchor and slides along the suspension axis against a spring.
//
// The joint exists while this component is live and both bodies exist;
// it comes back by itself when a missing body returns. Setting connectedBody
// to none removes it, setting it again recreates it.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class b2WheelJoint;

namespace engine {

class Fields;
class Rigidbody2D;
class Physics2DWorld;

struct JointSuspension2D {
    float dampingRatio = 0.7f;  // 0 = bouncy, 1 = critically damped
    // Spring frequency in hertz; higher is stiffer. 0 or less: a rigid axle.
    float frequency = 2.0f;
    // Direction of the suspension axis in degrees, in world space when the
    // joint is made (then it turns with the chassis). 90 = straight up.
    float angle = 90.0f;
    void Reflect(Fields& f);
};

struct JointMotor2D {
    float motorSpeed = 0.0f;          // degrees per second of the wheel relative to the chassis
    float maxMotorTorque = 10000.0f;  // newton-metres
    void Reflect(Fields& f);
};

class WheelJoint2D : public Component {
public:
    ~WheelJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // Anchor on this object's body and on the connected body, metres in each
    // body's own frame (unscaled, relative to its object's position).
    const glm::vec2& anchor() const { return anchor_; }
    void SetAnchor(const glm::vec2& local);
    const glm::vec2& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec2& local);
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // Changes of frequency and damping apply to the live joint at once; a new
    // angle rebuilds it.
    const JointSuspension2D& suspension() const { return suspension_; }
    void SetSuspension(const JointSuspension2D& suspension);
    void SetFrequency(float hertz);
    void SetDampingRatio(float ratio);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    const JointMotor2D& motor() const { return motor_; }
    void SetMotor(const JointMotor2D& motor);

    // The body of this object (the wheel), or null.
    Rigidbody2D* attachedRigidbody() const;
    // True while the Box2D joint exists.
    bool isConnected() const { return joint_ != nullptr; }
    // Travel along the suspension axis (metres) and its speed (m/s); 0 when
    // not connected.
    float jointTranslation() const;
    float jointSpeed() const;

    void Reflect(Fields& f) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Physics2DWorld;
    void TryCreate();
    void DestroyJoint();
    void Recreate();
    void ApplySpring();

    Ref<Rigidbody2D> connectedBody_;
    glm::vec2 anchor_{0.0f};
    glm::vec2 connectedAnchor_{0.0f};
    bool enableCollision_ = false;
    JointSuspension2D suspension_;
    bool useMotor_ = false;
    JointMotor2D motor_;

    Physics2DWorld* physics_ = nullptr;
    b2WheelJoint* joint_ = nullptr;
    Rigidbody2D* ownBody_ = nullptr;       // bodies the live joint joins
    Rigidbody2D* jointedBody_ = nullptr;
    bool warnedNoBody_ = false;
};

}  // namespace engine
