/*
 * Records the cups' poses at creation, restores them on each Init and hands the cups to
 * SmashObstacle on vehicle contact. The trigger's enabled flag is the only record of whether this
 * placement was already smashed.
 */
#include "game/world/cup_pyramid_behavior.h"

#include "engine/data/fields.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics3d/rigidbody3d.h"
#include "game/world/physics_helper.h"

namespace Kestova {

void CupPyramidBehavior::Reflect(engine::Fields& f) { f("cups", cups)("trigger", trigger); }

void CupPyramidBehavior::OnCreated() { poses_.Record(cups); }

void CupPyramidBehavior::Init() {
    if (engine::Collider2D* t = trigger.Get()) t->SetEnabled(true);
    poses_.Restore(cups);
}

void CupPyramidBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    RoverBehavior* rover = PhysicsHelper::GetRover(other);
    if (!rover) return;
    // Once per placement: several vehicle colliders may enter in one step.
    engine::Collider2D* t = trigger.Get();
    if (t && !t->enabled()) return;
    // Switched off before the smash, so further contacts stop at the check above.
    if (t) t->SetEnabled(false);
    SmashObstacle(*rover, other, cups, kShape);
}

}  // namespace Kestova
