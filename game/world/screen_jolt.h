#pragma once
// A short camera shake and a light flash over the screen: the vehicle
// exploding on the floor, or bursting through a cup pyramid or a road block.
// One ScreenJolt lives on the flash image's object (a full-screen image on a
// canvas above the screens); Play reaches it from anywhere.
//
// The shake moves the main camera by a small offset in the last step of each
// frame and takes it back at the next, so the follow sees the camera where it
// left it; it runs in scaled time and follows a fixed wave (no random numbers:
// runs stay repeatable, and the world's props keep their draws).
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace Kestova {

class ScreenJolt : public engine::Component {
public:
    // How hard a jolt is: the camera's travel (world units) and the flash's peak alpha.
    struct Strength {
        float shake;
        float flash;
    };
    static constexpr Strength kExplosion{0.35f, 0.7f};
    static constexpr Strength kSmash{0.14f, 0.3f};
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kFlashSeconds = 0.3f;
    // Shake waves a second, across and up (different, so the path is not a line).
    static constexpr float kWaveX = 31.0f, kWaveY = 23.0f;

    // Authored
    engine::Ref<engine::Image> flash;  // drawn in its own colour, alpha set here

    void Reflect(engine::Fields& f) override;
    // Starts a jolt; a weaker one during a stronger one does not cut it short.
    static void Play(Strength strength);
    static ScreenJolt* Instance() { return instance; }
    float ShakeLeft() const { return shakeLeft_; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void TakeBackOffset();
    static inline ScreenJolt* instance = nullptr;
    Strength strength_{0.0f, 0.0f};
    float shakeLeft_ = 0.0f, flashLeft_ = 0.0f, elapsed_ = 0.0f;
    glm::vec3 applied_{0.0f}, leftAt_{0.0f};
};

}  // namespace Kestova
