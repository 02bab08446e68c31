#pragma once
// The rocket booster: one press gives a kick and kBurnSeconds of thrust
// against its right axis, then lowers the vehicle's air drag to
// kAfterburnDragFactor for kAfterburnSeconds.
#include "engine/core/ref.h"
#include "game/vehicle/rover_part_behavior.h"

namespace engine {
class ParticleSystem;
}

namespace Kestova {

class RocketBoosterBehavior : public RoverPartBehavior {
public:
    static constexpr float kBurnSeconds = 2.0f;
    static constexpr float kAfterburnSeconds = 1.0f;
    static constexpr float kAfterburnDragFactor = 0.3f;

    // Authored
    float force = 0.0f;    // newtons during the burn, at the force point
    float impulse = 0.0f;  // newton-seconds of the kick at ignition
    engine::Ref<engine::ParticleSystem> trailParticle;  // the exhaust

    // The burn is on.
    bool IsActive() const { return isActive_; }

    // A second press during a burn kicks again and schedules its own end; the
    // first press's end still stops the burn kBurnSeconds after it.
    void OnButtonPressed() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnFixedStep() override;
    void OnDisabled() override;

private:
    void StopExhaust();
    void EndBurn();

    bool isActive_ = false;
};

}  // namespace Kestova
