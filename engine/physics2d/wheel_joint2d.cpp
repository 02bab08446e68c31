/*
 * Keeps one Box2D wheel joint in step with this component's settings. TryCreate builds it once the
 * component is live and both bodies exist, and does nothing while a joint is already there.
 * Bodies, anchors, axis and the collision switch are fixed when Box2D makes the joint, so their
 * setters store the value and go through Recreate, while spring and motor values are written to
 * the live joint. Every setter stores its value first, so one called without a joint takes effect
 * at the next creation.
 */
#include "engine/physics2d/wheel_joint2d.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/physics2d/physics2d_internal.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

void JointSuspension2D::Reflect(Fields& f) {
    f("dampingRatio", dampingRatio, 0.0f, 1e3f)("frequency", frequency, 0.0f, 1e3f)("angle", angle, -1e4f, 1e4f);
}

void JointMotor2D::Reflect(Fields& f) {
    f("motorSpeed", motorSpeed, -1e6f, 1e6f)("maxMotorTorque", maxMotorTorque, 0.0f, 1e9f);
}

// The joint's user data points at this component, so a joint still alive here has to go with it.
WheelJoint2D::~WheelJoint2D() {
    if (joint_ && physics_) DestroyJoint();
}

void WheelJoint2D::Reflect(Fields& f) {
    f("connectedBody", connectedBody_)("anchor", anchor_, -1e5f, 1e5f)("connectedAnchor", connectedAnchor_, -1e5f, 1e5f)(
        "enableCollision", enableCollision_)("suspension", suspension_)("useMotor", useMotor_)("motor", motor_);
}

void WheelJoint2D::OnEnabled() {
    physics_ = &world().GetOrAddSystem<Physics2DSystem>().internal();
    // Registered whether or not TryCreate succeeds, since a body may still be missing at this
    // moment.
    physics_->JointEnabled(*this);
    TryCreate();
}

void WheelJoint2D::OnDisabled() {
    // Destroying the joint goes through physics_, which stays set afterwards.
    DestroyJoint();
    physics_->JointDisabled(*this);
}

Rigidbody2D* WheelJoint2D::attachedRigidbody() const { return object().GetComponent<Rigidbody2D>(); }

void WheelJoint2D::TryCreate() {
    // Because physics_ outlives a disable, isActiveAndEnabled is what stops a setter from building
    // a joint on a disabled component.
    if (joint_ || !physics_ || !isActiveAndEnabled()) return;
    Rigidbody2D* own = attachedRigidbody();
    Rigidbody2D* other = connectedBody_.Get();
    if (!own) {
        // Creation can be retried many times; the flag is not cleared, so this is logged once per
        // component.
        if (!warnedNoBody_) {
            warnedNoBody_ = true;
            LogError(Format("[Physics2D] WheelJoint2D on '{0}': the object has no Rigidbody2D", object().Path()));
        }
        return;
    }
    // own is not null here, so a missing connectedBody does not match and falls through to the
    // quiet return below.
    if (other == own) {
        LogError(Format("[Physics2D] WheelJoint2D on '{0}': connectedBody is the wheel's own body", object().Path()));
        return;
    }
    if (!other || !own->body_ || !other->body_) return;  // made when both bodies exist

    // Box2D's wheel joint: body A is the chassis, body B the wheel; the axis
    // lives in the chassis frame.
    b2WheelJointDef def;
    def.bodyA = other->body_;
    def.bodyB = own->body_;
    def.localAnchorA = ToB2(connectedAnchor_);
    def.localAnchorB = ToB2(anchor_);
    float angle = AngleToB2(suspension_.angle);
    // Turns the world direction into the chassis frame. With an angle of 90 the world axis is (0,
    // 1); a chassis already turned by 90 degrees stores it as (1, 0), and the axis follows the
    // chassis from then on.
    def.localAxisA = other->body_->GetLocalVector(b2Vec2(std::cos(angle), std::sin(angle)));
    def.localAxisA.Normalize();
    def.collideConnected = enableCollision_;
    def.enableMotor = useMotor_;
    def.motorSpeed = AngularRateToB2(motor_.motorSpeed);
    def.maxMotorTorque = NonNegative2D(motor_.maxMotorTorque, kMaxForce2D);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2WheelJoint*>(physics_->world.CreateJoint(&def));
    // The bodies of the live joint are kept apart from connectedBody_, which SetConnectedBody
    // overwrites before the old joint is gone.
    ownBody_ = own;
    jointedBody_ = other;
    // Needs joint_ to be set: the definition leaves the spring at zero, and the stiffness depends
    // on the masses of the joined bodies.
    ApplySpring();
}

void WheelJoint2D::DestroyJoint() {
    if (!joint_) return;
    physics_->world.DestroyJoint(joint_);
    joint_ = nullptr;
    ownBody_ = nullptr;
    jointedBody_ = nullptr;
}

// The old joint must go first, as TryCreate returns at once while joint_ is set. If a body is
// missing, this ends with no joint.
void WheelJoint2D::Recreate() {
    DestroyJoint();
    TryCreate();
}

void WheelJoint2D::ApplySpring() {
    if (!joint_) return;
    const float frequency = NonNegative2D(suspension_.frequency, kMaxRate2D);
    if (frequency > 0.0f) {
        float stiffness = 0.0f, damping = 0.0f;
        // Stiffness is m·w² and damping 2·m·ratio·w, with w = 2·pi·frequency and m the reduced
        // mass of the two bodies. Masses of 3 kg and 1 kg give m = 0.75, so 2 Hz at ratio 0.7
        // yields about 118 N/m and 13.2 N·s/m. The values hold for the masses at this call; a
        // later change of mass does not update them by itself.
        b2LinearStiffness(stiffness, damping, frequency, NonNegative2D(suspension_.dampingRatio, kMaxRate2D),
                          joint_->GetBodyA(), joint_->GetBodyB());
        joint_->SetStiffness(stiffness);
        joint_->SetDamping(damping);
        // Undoes the lock that an earlier frequency of zero may have left on.
        joint_->EnableLimit(false);
    } else {
        // A spring of no frequency would let the wheel slide off freely; lock the axle instead.
        joint_->SetStiffness(0.0f);
        joint_->SetDamping(0.0f);
        // Equal limits of zero hold the wheel at its anchor along the axis.
        joint_->SetLimits(0.0f, 0.0f);
        joint_->EnableLimit(true);
    }
    // A sleeping body would not react to the new spring until something else woke it.
    joint_->GetBodyA()->SetAwake(true);
    joint_->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Recreate();
}

void WheelJoint2D::SetAnchor(const glm::vec2& local) {
    anchor_ = local;
    Recreate();
}

void WheelJoint2D::SetConnectedAnchor(const glm::vec2& local) {
    connectedAnchor_ = local;
    Recreate();
}

void WheelJoint2D::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Recreate();
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension) {
    // Wheels set this every step; unchanged values must not keep the bodies awake.
    if (suspension.frequency == suspension_.frequency && suspension.dampingRatio == suspension_.dampingRatio &&
        suspension.angle == suspension_.angle)
        return;
    // Has to be compared before suspension_ is overwritten; only a new angle costs a rebuild.
    bool newAxis = suspension.angle != suspension_.angle;
    suspension_ = suspension;
    if (newAxis) Recreate();
    else ApplySpring();
}

// Goes through SetSuspension with the angle unchanged, so the joint is adjusted in place, or left
// alone when the value is the same.
void WheelJoint2D::SetFrequency(float hertz) {
    JointSuspension2D s = suspension_;
    s.frequency = hertz;
    SetSuspension(s);
}

void WheelJoint2D::SetDampingRatio(float ratio) {
    JointSuspension2D s = suspension_;
    s.dampingRatio = ratio;
    SetSuspension(s);
}

void WheelJoint2D::SetUseMotor(bool use) {
    useMotor_ = use;
    if (joint_) joint_->EnableMotor(use);
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor) {
    // Stored before the joint test, so that TryCreate can copy it into a joint made later.
    motor_ = motor;
    if (!joint_) return;
    joint_->SetMotorSpeed(AngularRateToB2(motor.motorSpeed));
    joint_->SetMaxMotorTorque(NonNegative2D(motor.maxMotorTorque, kMaxForce2D));
}

float WheelJoint2D::jointTranslation() const { return joint_ ? joint_->GetJointTranslation() : 0.0f; }

float WheelJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointLinearSpeed() : 0.0f; }

}  // namespace engine
