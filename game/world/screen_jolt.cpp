#include "game/world/screen_jolt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "game/world/camera_controller.h"

namespace Kestova {

void ScreenJolt::Reflect(engine::Fields& f) { f("flash", flash); }

void ScreenJolt::OnCreated() { instance = this; }

void ScreenJolt::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void ScreenJolt::Play(Strength strength) {
    if (!instance) return;
    ScreenJolt& j = *instance;
    const float shakeNow = j.strength_.shake * (j.shakeLeft_ / kShakeSeconds);
    if (strength.shake >= shakeNow) {
        j.strength_ = strength;
        j.shakeLeft_ = kShakeSeconds;
        j.flashLeft_ = kFlashSeconds;
        j.elapsed_ = 0.0f;
    }
}

void ScreenJolt::TakeBackOffset() {
    if (applied_ == glm::vec3(0.0f)) return;
    engine::Transform* camera = CameraController::Transform();
    // A camera put somewhere else meanwhile (a level reset to the start pose)
    // keeps its new place; a following one moved on from the shaken place.
    if (camera && (CameraController::Target() || camera->position() == leftAt_))
        camera->SetPosition(camera->position() - applied_);
    applied_ = glm::vec3(0.0f);
}

void ScreenJolt::OnUpdate() {
    // This frame's fixed steps followed from the shaken place; taking the whole
    // offset back leaves the follow a little short, which its next steps make up.
    TakeBackOffset();
}

void ScreenJolt::OnLateUpdate() {
    const float dt = world().time().deltaTime;
    if (engine::Image* image = flash.Get()) {
        flashLeft_ = std::max(0.0f, flashLeft_ - (flashLeft_ > 0.0f ? dt : 0.0f));
        engine::Color c = image->color;
        c.a = strength_.flash * (flashLeft_ / kFlashSeconds) * (flashLeft_ / kFlashSeconds);
        image->SetColor(c);
    }
    if (shakeLeft_ <= 0.0f) return;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    elapsed_ += dt;
    const float amplitude = strength_.shake * (shakeLeft_ / kShakeSeconds);
    applied_ = glm::vec3(std::sin(elapsed_ * kWaveX) * amplitude, std::cos(elapsed_ * kWaveY) * amplitude * 0.7f,
                         0.0f);
    if (engine::Transform* camera = CameraController::Transform()) {
        camera->SetPosition(camera->position() + applied_);
        leftAt_ = camera->position();
    } else
        applied_ = glm::vec3(0.0f);
}

}  // namespace Kestova
