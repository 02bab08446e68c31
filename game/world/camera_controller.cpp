/*
 * Eases the camera after a target by halving the gap on each fixed step. Follow captures the
 * current offset and tweens it towards the authored one; OnFixedStep reads that shared offset,
 * scaled by a multiplier that SetOffset and DoOffset change. The follow state is static and serves
 * whichever controller was created last, while ResetLevel drops the target and returns to the
 * start pose.
 */
#include "game/world/camera_controller.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace Kestova {

CameraController* CameraController::instance = nullptr;
glm::vec3 CameraController::offset{0.0f};
glm::vec3 CameraController::rotationOffset{0.0f};
float CameraController::offsetMultiplier = 1.0f;
Rolvane::CameraAspectSetuper::AspectRatioSettings CameraController::aspectSettings;
engine::TweenCase CameraController::offsetCase;
engine::TweenCase CameraController::followCase;

void CameraController::OnCreated() {
    instance = this;
    camera_ = object().GetComponent<engine::Camera>();
    offsetMultiplier = 1.0f;
}

// Takes a snapshot, so the aspect setuper must have been enabled by now, or the pose holds
// defaults.
void CameraController::OnStart() { aspectSettings = Rolvane::CameraAspectSetuper::CurrentSettings(); }

void CameraController::OnDestroyed() {
    // A controller that has been replaced must not kill the tweens its successor now uses.
    if (instance != this) return;
    offsetCase.Kill();
    followCase.Kill();
    instance = nullptr;
}

void CameraController::Follow(engine::Transform* target) {
    if (!instance || !target) return;
    instance->target_ = target;
    engine::Transform& self = instance->transform();
    // Starting from the offset the camera already has avoids a jump. With the camera at x = 10,
    // the target at 4 and an authored offset of 2, the offset runs from 6 through 4 to 2.
    const glm::vec3 startOffset = self.position() - target->position();
    const glm::vec3 startRotationOffset = self.eulerAngles() - target->eulerAngles();
    offset = startOffset;
    rotationOffset = startRotationOffset;
    followCase.Kill();
    followCase = engine::Tween::Float(0.0f, 1.0f, 1.0f, [startOffset, startRotationOffset](float v) {
                     v = std::clamp(v, 0.0f, 1.0f);
                     offset = startOffset + (aspectSettings.targetOffset - startOffset) * v;
                     rotationOffset = startRotationOffset + (aspectSettings.targetRotationOffset - startRotationOffset) * v;
                 })
                     .SetEase(engine::Ease::SineInOut)
                     .SetTarget(instance->object());
}

void CameraController::OnFixedStep() {
    engine::Transform* target = target_.Get();
    if (!target) return;
    engine::Transform& self = transform();
    glm::vec3 p = self.position();
    glm::vec3 g = target->position() + offset * offsetMultiplier;
    // Covers half the remaining distance: a gap of 8 shrinks to 4, 2, 1 against a still target.
    // The pace depends on the number of steps, not on elapsed time.
    self.SetPosition(p + (g - p) * 0.5f);

    glm::vec3 c = self.eulerAngles();
    glm::vec3 t = target->eulerAngles() + rotationOffset;
    // Turn the short way round: a yaw of 350° against 10° goes through 0°.
    for (int axis = 0; axis < 2; ++axis) {
        // Shifts the goal rather than the camera: 10 becomes 370, so the half step from 350 lands
        // on 360 instead of 180.
        if (c[axis] - t[axis] > 180.0f) t[axis] += 360.0f;
        else if (c[axis] - t[axis] < -180.0f) t[axis] -= 360.0f;
    }
    // Roll is held at zero, whatever the target's roll.
    self.SetEulerAngles({c.x + (t.x - c.x) * 0.5f, c.y + (t.y - c.y) * 0.5f, 0.0f});
}

void CameraController::SetOffset(float value) {
    offsetMultiplier = value;
    // A value of 1 gives 60 degrees, 1.5 gives 80. DoOffset animates the multiplier alone and
    // leaves the field of view as it is.
    if (engine::Camera* camera = MainCamera()) camera->fieldOfView = (value - 1.0f) * 40.0f + 60.0f;
}

void CameraController::DoOffset(float value, float duration) {
    if (!instance) return;
    if (offsetCase.IsActive()) offsetCase.Kill();
    // Starts from the present multiplier, so replacing a running tween causes no jump.
    offsetCase = engine::Tween::Float(offsetMultiplier, value, duration, [](float v) { offsetMultiplier = v; })
                     .SetTarget(instance->object());
}

void CameraController::ResetLevel() {
    if (!instance) return;
    // With the tween killed and the target cleared, OnFixedStep returns early and the start pose
    // set below holds.
    followCase.Kill();
    instance->target_.Reset();
    instance->transform().SetPosition(aspectSettings.startPosition);
    instance->transform().SetEulerAngles(aspectSettings.startRotation);
}

}  // namespace Kestova
