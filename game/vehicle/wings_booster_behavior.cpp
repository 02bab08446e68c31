/*
 * Turns animation events into forces on the vehicle. A press only fires the trigger and sets
 * isActive_; the events then open and close each stroke through isForceActive_ and end the cycle,
 * while OnFixedStep reads both flags and applies the lasting forces.
 */
#include "game/vehicle/wings_booster_behavior.h"

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "game/vehicle/booster_force.h"
#include "game/vehicle/rover_behavior.h"

namespace Kestova {

namespace {
glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}
}  // namespace

void WingsBoosterBehavior::Reflect(engine::Fields& f) {
    RoverPartBehavior::Reflect(f);
    f("animator", animator)("impulse", impulse, -1e6f, 1e6f)("force", force, -1e6f, 1e6f);
}

void WingsBoosterBehavior::OnCreated() {
    RoverPartBehavior::OnCreated();
    isActive_ = false;
    isForceActive_ = false;
}

void WingsBoosterBehavior::OnButtonPressed() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(START_TRIGGER);
    isActive_ = true;
}

void WingsBoosterBehavior::StartWingDown() {
    // Pushes against the diagonal between up and right. For an unrotated part d is about (0.71,
    // 0.71), so an impulse of 10 gives (-7.1, -7.1); a negative impulse pushes up and forward.
    glm::vec3 d = NormalizedOrZero(transform().up() + transform().right());
    if (RoverBehavior* vehicle = Master()) vehicle->AddForce(-XY(d) * impulse, engine::ForceMode2D::Impulse);
    isForceActive_ = true;
}

void WingsBoosterBehavior::EndWingDown() { isForceActive_ = false; }

void WingsBoosterBehavior::IdleState() { isActive_ = false; }

void WingsBoosterBehavior::OnAnimationEvent(const std::string& name) {
    if (name == "StartWingDown") StartWingDown();
    else if (name == "EndWingDown") EndWingDown();
    else if (name == "IdleState") IdleState();
}

void WingsBoosterBehavior::OnFixedStep() {
    RoverBehavior* vehicle = Master();
    if (!vehicle) return;
    if (isForceActive_) {
        // Steeper than the opening impulse: unrotated, e is about (0.24, 0.97), so most of the
        // push is vertical.
        glm::vec3 e = NormalizedOrZero(transform().up() + 0.25f * transform().right());
        vehicle->AddForce(-XY(e) * force, engine::ForceMode2D::Force);
    }
    // Along world y, however the vehicle is tilted.
    if (isActive_) vehicle->AddForce({0.0f, kFlapLift}, engine::ForceMode2D::Force);
}

void WingsBoosterBehavior::OnDisabled() {
    // A cycle cut off here may never deliver its closing events, so both flags are cleared by
    // hand.
    isActive_ = false;
    isForceActive_ = false;
}

}  // namespace Kestova
