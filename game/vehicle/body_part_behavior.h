#pragma once
// The vehicle body a level builds on: its mount points (index = Id), its
// centre-of-mass marker and its hull collider.
#include <vector>

#include "game/vehicle/rover_part_behavior.h"

namespace engine {
class Collider2D;
}

namespace Kestova {

class BodyPartBehavior : public RoverPartBehavior {
public:
    std::vector<engine::Ref<Kestova::SnapPoint>> snapPoints;
    engine::Ref<engine::Transform> centerOfMass;  // in the body's local space
    engine::Ref<engine::Collider2D> roverCollider;

    const std::vector<engine::Ref<Kestova::SnapPoint>>& SnapPoints() const { return snapPoints; }
    engine::Transform* CenterOfMass() const { return centerOfMass.Get(); }

    void Connect(const RoverPart* data, RoverBehavior* master, Kestova::SnapPoint* point) override;
    void Disconect(bool immediately) override { RoverPartBehavior::Disconect(immediately); }
    void Explode() override;
    // Switches every mount point off (launch).
    void HideSlots();
    void DisableSnapPoints();

    void Reflect(engine::Fields& f) override;
};

}  // namespace Kestova
