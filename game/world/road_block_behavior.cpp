/*
 * Swaps the intact block for loose pieces on a hit and back again on placement. OnCreated has to
 * come before Init, because it records the poses that Init restores.
 */
#include "game/world/road_block_behavior.h"

#include "engine/data/fields.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics3d/rigidbody3d.h"
#include "game/world/physics_helper.h"

namespace Kestova {

void RoadBlockBehavior::Reflect(engine::Fields& f) {
    f("parts", parts)("visuals", visuals)("partsToHide", partsToHide)("trigger", trigger);
}

void RoadBlockBehavior::OnCreated() {
    poses_.Record(parts);
    for (const auto& ref : partsToHide)
        if (engine::Rigidbody3D* piece = ref.Get()) piece->object().SetActive(false);
}

void RoadBlockBehavior::Init() {
    if (engine::Collider2D* t = trigger.Get()) t->SetEnabled(true);
    for (const auto& ref : visuals)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(true);
    poses_.Restore(parts);
}

// Each entering collider that GetRover accepts smashes again, so pieces already in flight can get
// another push.
void RoadBlockBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    RoverBehavior* rover = PhysicsHelper::GetRover(other);
    if (!rover) return;
    for (const auto& ref : visuals)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(false);
    SmashObstacle(*rover, other, parts, kShape);
}

}  // namespace Kestova
