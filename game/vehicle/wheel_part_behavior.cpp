/*
 * Runs a wheel from hook-up to blow-up. Connect ties the joint to the vehicle's body, DriveUpdate
 * then pushes that vehicle and retunes the suspension on every call, and Disconect or Explode
 * release the body. The spiked variant adds a held-button state: its handlers set isPressed_ and
 * start a scale tween, and its DriveUpdate reads the flag to press the vehicle onto the ground.
 */
#include "game/vehicle/wheel_part_behavior.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/snap_point.h"

namespace Kestova {

void WheelPartBehavior::Reflect(engine::Fields& f) {
    RoverPartBehavior::Reflect(f);
    f("wheelJoint", wheelJoint)("rendererRef", rendererRef)("force", force, -1e6f, 1e6f)("colliderRef", colliderRef);
}

void WheelPartBehavior::Connect(const RoverPart* data, RoverBehavior* master, Kestova::SnapPoint* point) {
    RoverPartBehavior::Connect(data, master, point);
    if (engine::WheelJoint2D* joint = wheelJoint.Get()) {
        // The wheel hangs by its own origin, while the body's end of the joint sits at the snap
        // point's local x and y. Without a snap point the connected anchor keeps its earlier
        // value.
        joint->SetAnchor({0.0f, 0.0f});
        if (point) {
            glm::vec3 local = point->transform().localPosition();
            joint->SetConnectedAnchor({local.x, local.y});
        }
        joint->SetConnectedBody(master ? master->Rigidbody() : nullptr);
    }
    // Undoes the hiding done by Explode, so a wheel connected again after a blast is visible.
    if (engine::MeshRenderer* renderer = rendererRef.Get()) renderer->SetEnabled(true);
}

void WheelPartBehavior::Disconect(bool immediately) {
    RoverPartBehavior::Disconect(immediately);
    if (engine::WheelJoint2D* joint = wheelJoint.Get()) joint->SetConnectedBody(nullptr);
}

void WheelPartBehavior::Explode() {
    RoverPartBehavior::Explode();
    if (engine::MeshRenderer* renderer = rendererRef.Get()) renderer->SetEnabled(false);
    if (engine::WheelJoint2D* joint = wheelJoint.Get()) joint->SetConnectedBody(nullptr);
}

// Drive needs ground contact, but the suspension is retuned in the air too. The push goes to the
// vehicle along the vehicle's own right axis, so a negative force drives it backwards.
void WheelPartBehavior::DriveUpdate() {
    RoverBehavior* vehicle = Master();
    if (!vehicle) return;
    engine::Collider2D* collider = colliderRef.Get();
    if (collider && collider->IsTouchingLayers(GetLayerMask(PhysicsLayer::Ground))) {
        glm::vec3 right = vehicle->transform().right();
        vehicle->AddForce(glm::vec2(right.x, right.y) * force, engine::ForceMode2D::Force);
    }
    if (engine::WheelJoint2D* joint = wheelJoint.Get()) {
        glm::vec2 v = vehicle->Rigidbody() ? vehicle->Rigidbody()->velocity() : glm::vec2(0.0f);
        // Squared speed sets k, capped at 1. At speed 10, k is 100 / 200 = 0.5, giving damping
        // 0.85 and frequency 70; from about 14.1 upwards they stay at 1.0 and 120. A vehicle
        // without a rigidbody counts as standing still.
        float k = std::min(glm::dot(v, v) / 200.0f, 1.0f);
        joint->SetDampingRatio(0.7f + 0.3f * k);
        joint->SetFrequency(20.0f + 100.0f * k);
    }
}

void SpikedWheelsPart::Reflect(engine::Fields& f) {
    WheelPartBehavior::Reflect(f);
    f("spikes", spikes);
}

void SpikedWheelsPart::OnCreated() {
    WheelPartBehavior::OnCreated();
    // Null when the collider is not a circle, which turns the spikes' down force off. This check
    // is also what makes the static_cast in DriveUpdate valid.
    circleCollider_ = dynamic_cast<engine::CircleCollider2D*>(colliderRef.Get());
    if (engine::Transform* s = spikes.Get()) s->SetLocalScale({0, 0, 1});
    isPressed_ = false;
}

void SpikedWheelsPart::OnDisabled() {
    // Killed before the reset, or a running tween could scale the spikes away from their retracted
    // size again.
    spikesCase_.Kill();
    if (engine::Transform* s = spikes.Get()) s->SetLocalScale({0, 0, 1});
    isPressed_ = false;
}

void SpikedWheelsPart::OnButtonPressed() {
    spikesCase_.Kill();
    if (engine::Transform* s = spikes.Get()) spikesCase_ = engine::Tween::DoScale(*s, glm::vec3(1, 1, 1), 0.5f);
    // Set at once, so the down force does not wait for the half-second extension.
    isPressed_ = true;
}

void SpikedWheelsPart::OnButtonReleased() {
    spikesCase_.Kill();
    if (engine::Transform* s = spikes.Get()) spikesCase_ = engine::Tween::DoScale(*s, glm::vec3(0, 0, 1), 0.5f);
    isPressed_ = false;
}

void SpikedWheelsPart::DriveUpdate() {
    WheelPartBehavior::DriveUpdate();
    RoverBehavior* vehicle = Master();
    auto* circle = static_cast<engine::CircleCollider2D*>(circleCollider_.Get());
    if (!isPressed_ || !vehicle || !circle || !vehicle->Rigidbody()) return;
    glm::vec3 p = transform().position();
    // The probe reaches 1.6 radii from the wheel's centre, so a wheel just off the ground still
    // gets pulled down: radius 0.5 searches 0.8.
    if (!engine::Physics2D::OverlapCircle({p.x, p.y}, circle->radius() * 1.6f, GetLayerMask(PhysicsLayer::Ground)))
        return;
    glm::vec2 v = vehicle->Rigidbody()->velocity();
    // The force grows with squared speed and has no cap: 10 at rest, 60 at speed 10. It acts at
    // the wheel's position, so it can also turn the body.
    float b = 0.5f * glm::dot(v, v) + 10.0f;
    glm::vec3 up = transform().up();
    vehicle->Rigidbody()->AddForceAtPosition(-glm::vec2(up.x, up.y) * b, {p.x, p.y}, engine::ForceMode2D::Force);
}

}  // namespace Kestova
