#include "game/world/finish_behavior.h"

#include "engine/data/fields.h"
#include "game/flow/game_controller.h"
#include "game/vehicle/rover_behavior.h"
#include "game/world/physics_helper.h"

namespace Kestova {

void FinishBehavior::Reflect(engine::Fields& f) { f("finishPoint", finishPoint); }

void FinishBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    RoverBehavior* rover = PhysicsHelper::GetRover(other);
    // Two vehicle colliders entering in one step must not complete the level twice.
    if (!rover || !rover->IsRunning()) return;
    rover->Finish(finishPoint.Get());
    GameController::OnLevelCompleted();
}

}  // namespace Kestova
