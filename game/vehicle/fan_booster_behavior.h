#pragma once
// The fan booster: pushes along its up axis while its button is held, with a
// kick at the start of a press (at most one per initialForceCooldown), and
// spins its rotor up while held and slowly down after release. Every press
// sends a screen wave from the fan's place on the screen.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/vehicle/rover_part_behavior.h"

namespace engine {
class TrailRenderer;
}

namespace Kestova {

class FanBoosterBehavior : public RoverPartBehavior {
public:
    // Authored
    float force = 10.0f;                // newtons while held, at the force point
    float initialImpulseForce = 20.0f;  // newton-seconds of the kick at a press
    float initialForceCooldown = 1.5f;  // seconds that must pass between two kicks
    engine::Ref<engine::Transform> fan;  // the rotor, spun about its local z
    float maxAngularSpeed = 180.0f;      // rotor degrees per second while held
    // Fractions of the gap to the target speed closed per second of fixed
    // steps: spin-up while held, spin-down after release.
    float accelerationMultiplier = 0.5f;
    float fadeOffMultiplier = 0.1f;
    std::vector<engine::Ref<engine::TrailRenderer>> trails;  // emit while held

    // Run-time state, readable for effects and tests.
    float fanSpeed = 0.0f;         // rotor degrees per second now
    float lastTimeStarted = 0.0f;  // scene time (seconds) of the last kick

    // The button is held.
    bool IsActive() const { return isActive_; }

    void OnButtonPressed() override;
    void OnButtonReleased() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnFixedStep() override;
    void OnDisabled() override;

private:
    void SetTrailsEmitting(bool emitting);

    bool isActive_ = false;
};

}  // namespace Kestova
