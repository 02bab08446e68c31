#pragma once
// A road block on the track: every entry of the vehicle bursts it into its
// pieces (the trigger stays on, so driving back through bursts it again),
// braking a slow vehicle.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/world/initialized.h"
#include "game/world/obstacle_pieces.h"

namespace engine {
class Collider2D;
class Rigidbody3D;
}  // namespace engine

namespace Kestova {

class RoadBlockBehavior : public engine::Component, public IInitialized {
public:
    static constexpr SmashShape kShape{0.5f, 0.5f, 0.2f, true};

    // Authored
    std::vector<engine::Ref<engine::Rigidbody3D>> parts;     // the pieces it bursts into
    std::vector<engine::Ref<engine::SceneObject>> visuals;   // the intact block
    std::vector<engine::Ref<engine::Rigidbody3D>> partsToHide;  // deactivated at creation
    engine::Ref<engine::Collider2D> trigger;  // on this object, where trigger contacts arrive

    // Each piece's local position and Euler angles at creation, in `parts` order.
    const std::vector<glm::vec3>& savePositions() const { return poses_.positions; }
    const std::vector<glm::vec3>& saveRotations() const { return poses_.rotations; }

    // Intact again: trigger and visuals on, pieces at rest at their recorded
    // poses (pieces shown by a hit stay active).
    void Init() override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    PiecePoses poses_;
};

}  // namespace Kestova
