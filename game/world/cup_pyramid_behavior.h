#pragma once
// A pyramid of cups on the track: the first entry of the vehicle after each
// placement bursts it (the trigger switches off), braking a slow vehicle.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/world/initialized.h"
#include "game/world/obstacle_pieces.h"

namespace engine {
class Collider2D;
class Rigidbody3D;
}  // namespace engine

namespace Kestova {

class CupPyramidBehavior : public engine::Component, public IInitialized {
public:
    static constexpr SmashShape kShape{0.25f, 0.0f, 1.0f, false};

    // Authored
    std::vector<engine::Ref<engine::Rigidbody3D>> cups;
    engine::Ref<engine::Collider2D> trigger;  // on this object, where trigger contacts arrive

    // Each cup's local position and Euler angles at creation, in `cups` order.
    const std::vector<glm::vec3>& savePositions() const { return poses_.positions; }
    const std::vector<glm::vec3>& saveRotations() const { return poses_.rotations; }

    // Intact again: trigger on, cups at rest at their recorded poses.
    void Init() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    PiecePoses poses_;
};

}  // namespace Kestova
