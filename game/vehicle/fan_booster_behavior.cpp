/*
 * Turns a held button into a kick, a steady push and a spinning rotor. A press or release only
 * flips the held flag and the trails, apart from the kick and the screen wave; the fixed step
 * reads that flag to push the vehicle and to ease fanSpeed toward its target. Pushes go into
 * RoverBehavior's force queue, which that class applies in its own fixed step while it runs.
 */
#include "game/vehicle/fan_booster_behavior.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/effects/trail_renderer.h"
#include "engine/render/camera.h"
#include "game/vehicle/booster_force.h"
#include "game/vehicle/rover_behavior.h"
#include "game/world/camera_controller.h"
#include "game/world/wave_controller.h"

namespace Kestova {

namespace {
// How long the screen wave of a press takes to spread over the screen.
constexpr float kWaveSeconds = 1.0f;
}  // namespace

void FanBoosterBehavior::Reflect(engine::Fields& f) {
    RoverPartBehavior::Reflect(f);
    f("force", force, -1e6f, 1e6f)("initialImpulseForce", initialImpulseForce, -1e6f, 1e6f)("initialForceCooldown", initialForceCooldown);
    f("fan", fan)("maxAngularSpeed", maxAngularSpeed)("accelerationMultiplier", accelerationMultiplier);
    f("fadeOffMultiplier", fadeOffMultiplier)("trails", trails);
}

void FanBoosterBehavior::OnCreated() {
    RoverPartBehavior::OnCreated();
    fanSpeed = 0.0f;
    isActive_ = false;
}

void FanBoosterBehavior::SetTrailsEmitting(bool emitting) {
    for (const auto& ref : trails)
        if (engine::TrailRenderer* trail = ref.Get()) trail->emitting = emitting;
}

void FanBoosterBehavior::OnButtonPressed() {
    RoverBehavior* vehicle = Master();
    if (!vehicle) return;
    isActive_ = true;
    double sceneTime = world().time().timeSinceSceneLoad;
    // A press inside the cooldown still pushes and sends its wave but gives no kick. With 1.5 s
    // and a kick at 10.0, a press at 11.0 gets none and one at 11.6 does.
    if (sceneTime > static_cast<double>(lastTimeStarted) + initialForceCooldown) {
        vehicle->AddForce(XY(transform().up()) * initialImpulseForce, BoosterForcePoint(*this),
                          engine::ForceMode2D::Impulse);
        lastTimeStarted = static_cast<float>(sceneTime);
    }
    if (engine::Camera* camera = CameraController::MainCamera()) {
        glm::vec3 viewport = camera->WorldToViewportPoint(transform().position());
        Rolvane::WaveController::SendWave({viewport.x, viewport.y / camera->aspect()}, kWaveSeconds);
    }
    SetTrailsEmitting(true);
}

void FanBoosterBehavior::OnButtonReleased() {
    isActive_ = false;
    SetTrailsEmitting(false);
}

void FanBoosterBehavior::OnFixedStep() {
    const float step = world().time().fixedDeltaTime;
    if (isActive_) {
        if (RoverBehavior* vehicle = Master())
            vehicle->AddForce(XY(transform().up()) * force, BoosterForcePoint(*this), engine::ForceMode2D::Force);
        // Closes a fraction of the remaining gap, so the speed-up slows near the target. With a
        // 0.02 s step and multiplier 0.5 the fraction is 0.01: 0 becomes 1.8, then 3.582. The
        // clamp keeps a large multiplier from overshooting.
        if (fanSpeed != maxAngularSpeed)
            fanSpeed += (maxAngularSpeed - fanSpeed) * std::clamp(accelerationMultiplier * step, 0.0f, 1.0f);
    } else if (fanSpeed != 0.0f) {
        fanSpeed += (0.0f - fanSpeed) * std::clamp(fadeOffMultiplier * step, 0.0f, 1.0f);
    }
    if (fanSpeed != 0.0f)
        if (engine::Transform* rotor = fan.Get()) {
            // About the rotor's own z axis, whatever its other angles are.
            float degrees = fanSpeed * world().time().deltaTime;
            rotor->SetLocalRotation(rotor->localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        }
}

// A fan switched off while held may get no release, so the held flag is cleared here. The rotor
// stops at once instead of fading.
void FanBoosterBehavior::OnDisabled() {
    isActive_ = false;
    fanSpeed = 0.0f;
    SetTrailsEmitting(false);
}

}  // namespace Kestova
