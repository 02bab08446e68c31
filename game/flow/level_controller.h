#pragma once
// Turns a Level into a playable scene: the body from the pools, the ground
// strips, the coins along marked stretches, the tapes, the props and the
// finish. Exists once, beside the game controller, which drives it.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/flow/level.h"
#include "game/flow/pools_handler.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/slots_controller.h"

namespace Kestova {

class LevelController : public engine::Component {
public:
    engine::Ref<engine::Transform> finishTransform;  // moved to each level's finish
    engine::Ref<RoverBehavior> rover;                // the vehicle
    engine::Ref<Kestova::SlotsController> slotsController;  // the parts tray

    // Creates the level pools (the game controller calls it at creation).
    void Init();
    // Builds the level; the previous one must have been reset first.
    static void LoadLevel(const Level* level);
    void InitProp();

    static LevelController* Instance() { return instance; }
    static const Level* GetLevel() { return level; }
    static PoolsHandler* GetPoolsHandler() { return poolsHandler.get(); }
    static engine::Transform* Finish() { return instance ? instance->finishTransform.Get() : nullptr; }
    static RoverBehavior* Rover() { return instance ? instance->rover.Get() : nullptr; }
    static Kestova::SlotsController* SlotsController() { return instance ? instance->slotsController.Get() : nullptr; }
    // Ends the build phase: the tray hides, the vehicle drives and the camera follows it.
    static void LaunchVehicle();

    // The body component lent for the current level (null when the level's
    // body kind carries no body behaviour).
    static BodyPartBehavior* CurrentBody() { return body.Get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnDestroyed() override;

private:
    // The coins laid.
    int LayCoins(const CardboardSave& cardboard, GroundRenderer& strip);

    static LevelController* instance;
    static const Level* level;
    static std::unique_ptr<PoolsHandler> poolsHandler;
    static engine::Ref<BodyPartBehavior> body;
};

}  // namespace Kestova
