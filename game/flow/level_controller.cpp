/*
 * Builds a level into the scene from pooled objects and starts the drive. Init creates the pools
 * and must run before LoadLevel, which checks the data, hands the body to the vehicle and the
 * parts to the tray, then lets InitProp lay out the rest. The level, the pools and the lent body
 * are static, shared through whichever controller ran Init last.
 */
#include "game/flow/level_controller.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/flow/level_bounds.h"
#include "game/world/bezier.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/world/camera_controller.h"
#include "game/world/coin_behavior.h"
#include "game/world/ground_renderer.h"
#include "game/world/initialized.h"

namespace Kestova {

LevelController* LevelController::instance = nullptr;
const Level* LevelController::level = nullptr;
std::unique_ptr<PoolsHandler> LevelController::poolsHandler;
engine::Ref<BodyPartBehavior> LevelController::body;

void LevelController::Reflect(engine::Fields& f) {
    f("finishTransform", finishTransform)("rover", rover)("slotsController", slotsController);
}

void LevelController::Init() {
    instance = this;
    poolsHandler = std::make_unique<PoolsHandler>();
    poolsHandler->Init();
}

// An older controller destroyed after a newer one ran Init returns at once, so the newer one keeps
// its pools and level.
void LevelController::OnDestroyed() {
    if (instance != this) return;
    if (poolsHandler) poolsHandler->Unload();
    poolsHandler.reset();
    instance = nullptr;
    level = nullptr;
}

void LevelController::LoadLevel(const Level* newLevel) {
    if (!instance || !poolsHandler) {
        engine::LogError("[LevelController] Cannot load a level before the controller is initialised.");
        return;
    }
    if (!newLevel) {
        engine::LogError("[LevelController] There is no level to load.");
        level = nullptr;
        return;
    }
    if (std::string problem = CheckLevelBounds(*newLevel); !problem.empty()) {
        // Nothing of it is built; the game screen stays usable (MENU, RETRY).
        engine::LogError(engine::Format("[LevelController] Level '{0}' is not loaded: {1}", newLevel->assetName(),
                                        problem));
        level = nullptr;
        return;
    }
    // Set before the steps below because InitProp reads the level from here, not from a parameter.
    level = newLevel;
    RoverPartBehavior* part = poolsHandler->GetRoverPartBehavior(level->BodyPart());
    // Gives null both when no part was lent and when the lent part has another behaviour type;
    // SetBody then receives that null.
    body = dynamic_cast<BodyPartBehavior*>(part);
    if (RoverBehavior* vehicle = Rover()) vehicle->SetBody(body.Get(), level->BodyPart(), level->activeSlots);
    if (Kestova::SlotsController* tray = SlotsController()) tray->InitSlots(level->Parts());
    instance->InitProp();
}

void LevelController::LaunchVehicle() {
    if (Kestova::SlotsController* tray = SlotsController()) tray->HideSlots();
    RoverBehavior* vehicle = Rover();
    if (!vehicle) return;
    vehicle->Drive();
    CameraController::Follow(&vehicle->transform());
    UIGame* game = UIController::Instance() ? UIController::GetPage<UIGame>() : nullptr;
    if (game) {
        std::vector<RoverPartBehavior*> parts;
        for (const auto& ref : vehicle->Parts())
            if (RoverPartBehavior* part = ref.Get()) parts.push_back(part);
        game->InitPartButtons(parts);
    }
}

// The battery flag is a toggle, applied before a segment is laid or skipped. With five points and
// the flag set on points 1 and 3, segments 1 and 2 get coins, 0 and 3 none. The last point starts
// no segment, so its flag has no effect.
void LevelController::LayCoins(const CardboardSave& cardboard, GroundRenderer& strip) {
    const auto& points = cardboard.points;
    bool run = false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].battery) run = !run;
        if (!run) continue;
        glm::vec3 p0 = points[i].position;
        glm::vec3 p1 = p0 + points[i].rightKey;
        glm::vec3 p3 = points[i + 1].position;
        glm::vec3 p2 = p3 + points[i + 1].leftKey;
        int count = CoinsOnSegment(points[i], points[i + 1]);
        // Coins sit at equal steps of t, from the segment's first point up to but not on its last,
        // where a following laid segment puts its own t = 0. A length of 7 gives floor(3.5) = 3
        // coins at t = 0, 1/3 and 2/3. Below 2 units the count is 0 and the division is never
        // reached.
        for (int k = 0; k < count; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(count);
            CoinBehavior* coin = poolsHandler->GetCoin();
            if (!coin) continue;
            // The curve is relative to the strip, so the strip's position is added to reach world
            // space.
            coin->Init(Bezier::EvaluateCubic(p0, p1, p2, p3, t) + cardboard.position);
            coin->transform().SetUp(strip.CalculateNormal(static_cast<int>(i), t));
        }
    }
}

void LevelController::InitProp() {
    for (const CardboardSave& c : level->Cardboards()) {
        GroundRenderer* strip = poolsHandler->GetCardboard();
        if (!strip) continue;
        strip->transform().SetPosition(c.position);
        strip->AssignGroundPoints(c.points);
        strip->RecalculateGround();
        // Comes after the strip has its points, since the coins take their up direction from its
        // normals.
        LayCoins(c, *strip);
        if (c.points.empty()) continue;
        if (c.startTape)
            if (engine::Transform* tape = poolsHandler->GetTape()) tape->SetPosition(c.position + c.points.front().position);
        if (c.endTape)
            if (engine::Transform* tape = poolsHandler->GetTape()) tape->SetPosition(c.position + c.points.back().position);
    }
    for (const PropSave& s : level->itemSaves) {
        engine::Transform* prop = poolsHandler->GetProp(s.Prop());
        if (!prop) continue;
        prop->SetPosition(s.Position());
        prop->SetEulerAngles(s.Rotation());
        // Stops at the first component that implements IInitialized, which runs with the prop
        // already placed and turned.
        for (const auto& component : prop->object().components())
            if (auto* initialized = dynamic_cast<IInitialized*>(component.get())) {
                initialized->Init();
                break;
            }
    }
    if (engine::Transform* finish = finishTransform.Get()) finish->SetPosition(level->finishPosition);
}

}  // namespace Kestova
