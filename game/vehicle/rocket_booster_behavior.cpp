#include "game/vehicle/rocket_booster_behavior.h"

#include "engine/data/fields.h"
#include "engine/effects/particle_system.h"
#include "engine/tween/tween.h"
#include "game/vehicle/booster_force.h"
#include "game/vehicle/rover_behavior.h"

namespace Kestova {

void RocketBoosterBehavior::Reflect(engine::Fields& f) {
    RoverPartBehavior::Reflect(f);
    f("force", force, -1e6f, 1e6f)("impulse", impulse, -1e6f, 1e6f)("trailParticle", trailParticle);
}

void RocketBoosterBehavior::StopExhaust() {
    // Emission stops; live particles finish their life.
    if (engine::ParticleSystem* exhaust = trailParticle.Get()) exhaust->Stop(true);
}

void RocketBoosterBehavior::OnButtonPressed() {
    RoverBehavior* vehicle = Master();
    if (!vehicle) return;
    isActive_ = true;
    if (engine::ParticleSystem* exhaust = trailParticle.Get()) exhaust->Play(true);
    vehicle->AddForce(-XY(transform().right()) * impulse, BoosterForcePoint(*this), engine::ForceMode2D::Impulse);
    // The calls may outlive this part (a pooled part is destroyed with its
    // scene), so they hold a handle, not the pointer.
    engine::Ref<RocketBoosterBehavior> self = this;
    engine::Tween::DelayedCall(kBurnSeconds, [self] {
        if (RocketBoosterBehavior* rocket = self.Get()) rocket->EndBurn();
    });
}

void RocketBoosterBehavior::EndBurn() {
    // Unmounted meanwhile (a level reset): the vehicle is no longer ours to change.
    if (!Master()) return;
    StopExhaust();
    isActive_ = false;
    Master()->SetAirResistanceMult(kAfterburnDragFactor);
    engine::Ref<RocketBoosterBehavior> self = this;
    engine::Tween::DelayedCall(kAfterburnSeconds, [self] {
        RocketBoosterBehavior* rocket = self.Get();
        if (RoverBehavior* vehicle = rocket ? rocket->Master() : nullptr) vehicle->SetAirResistanceMult(1.0f);
    });
}

void RocketBoosterBehavior::OnFixedStep() {
    if (!isActive_) return;
    if (RoverBehavior* vehicle = Master())
        vehicle->AddForce(-XY(transform().right()) * force, BoosterForcePoint(*this), engine::ForceMode2D::Force);
}

void RocketBoosterBehavior::OnDisabled() {
    isActive_ = false;
    StopExhaust();
    // Disconect clears Master before it deactivates the part, so only a
    // deactivation while still mounted (a level reset) restores the drag.
    if (RoverBehavior* vehicle = Master()) vehicle->SetAirResistanceMult(1.0f);
}

}  // namespace Kestova
