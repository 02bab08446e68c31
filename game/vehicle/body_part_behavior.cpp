/*
 * Readies the vehicle's hull and mount points for building and switches them off again for driving
 * or a loss. Connect arms the hull collider and each mount point that exists, while Explode
 * reverses only the hull.
 */
#include "game/vehicle/body_part_behavior.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics2d/collider2d.h"
#include "game/vehicle/snap_point.h"

namespace Kestova {

void BodyPartBehavior::Reflect(engine::Fields& f) {
    RoverPartBehavior::Reflect(f);
    f("snapPoints", snapPoints)("centerOfMass", centerOfMass)("roverCollider", roverCollider);
}

void BodyPartBehavior::Connect(const RoverPart* data, RoverBehavior* master, Kestova::SnapPoint* point) {
    RoverPartBehavior::Connect(data, master, point);
    // A loss switched the hull off; the body lent again for the next level needs it back.
    if (engine::Collider2D* hull = roverCollider.Get()) hull->SetEnabled(true);
    // Arms the whole list, including points the level leaves unused; RoverBehavior::SetBody
    // switches those off after this call.
    for (const auto& ref : snapPoints) {
        Kestova::SnapPoint* p = ref.Get();
        if (!p) continue;
        p->Init();
        p->MakeRed();
        p->SetActive(true);
        p->EnableCollider();
    }
}

void BodyPartBehavior::Explode() {
    RoverPartBehavior::Explode();
    if (engine::Collider2D* hull = roverCollider.Get()) hull->SetEnabled(false);
}

// Only the colliders go off and the points' objects stay active, whereas DisableSnapPoints
// deactivates the objects themselves.
void BodyPartBehavior::HideSlots() {
    for (const auto& ref : snapPoints)
        if (Kestova::SnapPoint* p = ref.Get()) p->DisableCollider();
}

void BodyPartBehavior::DisableSnapPoints() {
    for (const auto& ref : snapPoints)
        if (Kestova::SnapPoint* p = ref.Get()) p->object().SetActive(false);
}

}  // namespace Kestova
