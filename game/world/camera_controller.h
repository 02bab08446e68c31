#pragma once
// The scene camera: a start pose for the build phase, then a smoothed follow
// of the vehicle whose field of view widens with speed.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "game/world/camera_aspect_setuper.h"

namespace engine {
class Camera;
}

namespace Kestova {

class CameraController : public engine::Component {
public:
    static CameraController* Instance() { return instance; }
    static engine::Camera* MainCamera() { return instance ? instance->camera_ : nullptr; }
    static engine::Transform* Transform() { return instance ? &instance->transform() : nullptr; }
    static engine::Transform* Target() { return instance ? instance->target_.Get() : nullptr; }

    static void Follow(engine::Transform* target);
    static void ResetLevel();
    // 1 at rest; scales the follow offset and widens the field of view.
    static void SetOffset(float value);
    static void DoOffset(float value, float duration);

    // Follow state (read by tests and the debug print).
    static const glm::vec3& Offset() { return offset; }
    static const glm::vec3& RotationOffset() { return rotationOffset; }
    static float OffsetMultiplier() { return offsetMultiplier; }
    static const Rolvane::CameraAspectSetuper::AspectRatioSettings& AspectSettings() { return aspectSettings; }

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnDestroyed() override;

private:
    static CameraController* instance;
    static glm::vec3 offset;
    static glm::vec3 rotationOffset;
    static float offsetMultiplier;
    static Rolvane::CameraAspectSetuper::AspectRatioSettings aspectSettings;
    static engine::TweenCase offsetCase;
    static engine::TweenCase followCase;

    engine::Camera* camera_ = nullptr;
    engine::Ref<engine::Transform> target_;
};

}  // namespace Kestova
