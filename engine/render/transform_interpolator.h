#pragma once
// Smooths the picture of an object that code moves in fixed steps, such as
// the camera that follows the vehicle at every physics step: while a frame is
// drawn (World::BeginDraw to EndDraw) the object shows the blend of its world
// poses after the last two steps, by the time run past the last one, the way
// an interpolated Rigidbody2D does. Its own pose goes back bit for bit after
// the drawing, so game code never sees the blend. Code moving the object
// outside the fixed steps (a jump to a start pose, a shake) moves both
// remembered poses with it: no blend across the move, and the even pace goes
// on from the new place.
//
//     {"type": "TransformInterpolator"}   on the camera object
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

class TransformInterpolator : public Component {
public:
    void Reflect(Fields&) override {}

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class TransformInterpolationSystem;
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool operator==(const Pose&) const = default;
    };
    Pose Read() const;
    void FollowMoveByCode();

    Pose previous_, current_;  // world poses after the last two fixed steps
    glm::vec3 heldLocalPosition_{0.0f};
    glm::quat heldLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool showsDrawnPose_ = false;
};

// Runs the interpolators of a world; they add it themselves.
class TransformInterpolationSystem final : public WorldSystem {
public:
    void FixedStep(World& world) override;
    void LateUpdate(World& world) override;
    void BeginDraw(World& world) override;
    void EndDraw(World& world) override;

private:
    friend class TransformInterpolator;
    std::vector<TransformInterpolator*> interpolators_;
};

}  // namespace engine
