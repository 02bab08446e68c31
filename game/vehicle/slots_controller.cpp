#include "game/vehicle/slots_controller.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "game/flow/level_controller.h"
#include "game/flow/pools_handler.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/rover_part_behavior.h"
#include "game/vehicle/snap_point.h"
#include "game/vehicle/tray_space.h"
#include "game/world/camera_controller.h"

namespace Kestova {

namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

void SlotsController::Reflect(engine::Fields& f) { f("slotsParent", slotsParent)("slots", slots); }

void SlotsController::OnDestroyed() {
    StopTweens();
    for (engine::TweenCase& call : pending_) call.Kill();
    pending_.clear();
}

void SlotsController::KeepPending(engine::TweenCase call) {
    std::erase_if(pending_, [](const engine::TweenCase& c) { return !c.IsActive(); });
    pending_.push_back(std::move(call));
}

void SlotsController::StopTweens() {
    if (scaleCase.IsActive()) scaleCase.Kill();
    if (moveCase.IsActive()) moveCase.Kill();
    if (rotationCase.IsActive()) rotationCase.Kill();
}

engine::Transform* SlotsController::OccupantOf(const Kestova::SnapPoint* snap) const {
    if (!snap) return nullptr;
    for (const OccupiedSnap& entry : activeSnaps)
        if (entry.snap.Get() == snap) return entry.part.Get();
    return nullptr;
}

void SlotsController::ForgetSnap(const Kestova::SnapPoint* snap) {
    std::erase_if(activeSnaps, [snap](const OccupiedSnap& entry) { return entry.snap.Get() == snap || !entry.snap; });
}

int SlotsController::IndexOfVisual(const engine::Transform* visual) const {
    if (!visual) return -1;
    for (std::size_t i = 0; i < partVisuals.size(); ++i)
        if (partVisuals[i].Get() == &visual->object()) return static_cast<int>(i);
    return -1;
}

// ---- filling and emptying ---------------------------------------------------

void SlotsController::InitSlots(const std::vector<RoverPartData>& partsData) {
    // Whatever the last level still had scheduled belongs to visuals that went back to their pools.
    for (engine::TweenCase& call : pending_) call.Kill();
    pending_.clear();

    RoverBehavior* vehicle = LevelController::Rover();
    // Copied over the last level's entries, whose slot lists keep their buffers (spare ones wait in
    // spareParts_): a level load takes no heap block for them.
    std::size_t count = 0;
    for (const RoverPartData& entry : partsData) {
        if (entry.IsPlacedAlready()) {
            if (vehicle) vehicle->PlacePartPermanent(entry.Part(), entry.Slot());
            continue;
        }
        if (count == parts.size()) {
            if (spareParts_.empty()) {
                parts.emplace_back();
            } else {
                parts.push_back(std::move(spareParts_.back()));
                spareParts_.pop_back();
            }
        }
        parts[count++] = entry;
    }
    while (parts.size() > count) {
        spareParts_.push_back(std::move(parts.back()));
        parts.pop_back();
    }

    partVisuals.clear();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (engine::Image* slot = slots[i].Get()) slot->object().SetActive(i < parts.size());

    // A plain pointer is safe: the call is bound to this object, so it ends when the object goes; and it fits
    // the callback's own buffer, where a Ref would take a heap block at every level load.
    SlotsController* tray = this;
    KeepPending(engine::Tween::DelayedCall(kVisualsDelay, [tray] { tray->SpawnVisuals(); }).SetTarget(object()));

    activeSnaps.clear();
}

void SlotsController::SpawnVisuals() {
    PoolsHandler* pools = LevelController::GetPoolsHandler();
    engine::Camera* camera = CameraController::MainCamera();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::SceneObject* visual = pools ? pools->GetRoverpartVisuals(parts[i].Part()) : nullptr;
        if (!visual) {
            partVisuals.emplace_back();  // the pools said why; the others keep their slots
            continue;
        }
        glm::vec3 position = GetPositionInSlot(static_cast<int>(i));
        visual->transform().SetPosition(position);
        if (camera) visual->transform().SetRotation(FacingAwayFrom(*camera, position));
        partVisuals.emplace_back(visual);
    }
}

void SlotsController::HideSlots() {
    // The drive begins: a late drop-target set-up or a pop finishing now would show markers on the moving vehicle.
    for (engine::TweenCase& call : pending_) call.Kill();
    pending_.clear();
    for (const auto& visual : partVisuals)
        if (engine::SceneObject* object = visual.Get()) engine::Tween::KillTarget(*object);
    for (const auto& slot : slots)
        if (engine::Image* image = slot.Get()) image->object().SetActive(false);
    for (const auto& visual : partVisuals)
        if (engine::SceneObject* object = visual.Get()) object->SetActive(false);
}

glm::vec3 SlotsController::GetPositionInSlot(int slotId) const {
    engine::Camera* camera = CameraController::MainCamera();
    if (!camera) return glm::vec3(0.0f);
    const bool inRange = slotId >= 0 && slotId < static_cast<int>(slots.size());
    engine::Image* slot = inRange ? slots[static_cast<std::size_t>(slotId)].Get() : nullptr;
    engine::RectTransform* panel = slotsParent.Get();
    engine::Canvas* canvas = UIController::MainCanvas();
    if (!canvas && panel) canvas = panel->canvas();
    if (!slot || !panel || !canvas) {
        engine::LogWarning(engine::Format("[SlotsController] Slot {0} has no image, tray panel or canvas to sit in.",
                                          slotId));
        return camera->transform().position();
    }
    canvas->FitToScreen();
    // Where the slot is drawn, wherever the tray sits (a notched phone's safe area lifts it).
    const engine::Rect2D r = slot->object().UseTransform<engine::RectTransform>().GetScreenRect();
    const glm::vec2 viewport{(r.x + 0.5f * r.width) / static_cast<float>(engine::Screen::width()),
                             1.0f - (r.y + 0.5f * r.height) / static_cast<float>(engine::Screen::height())};
    return CarriedPoint(camera->ViewportPointToRay(viewport), *camera);
}

// ---- picking, flights, drop targets -------------------------------------------

void SlotsController::GetFromSlot(engine::Transform* pickable) {
    if (!pickable) return;
    StopFlights(*pickable);
    tweenVisuals = pickable;
    scaleCase = engine::Tween::DoScale(*pickable, kPickedScale, kFlightDuration).SetEase(engine::Ease::SineInOut);
    SetUpAvailableSlots(pickable);
}

void SlotsController::SetUpAvailableSlots(engine::Transform* pickable) {
    // Until the visuals exist (they appear kVisualsDelay after loading) the pick cannot be looked up.
    const float delay = parts.size() == partVisuals.size() ? 0.0f : kLateSetUpDelay;
    engine::Ref<SlotsController> self(this);
    engine::Ref<engine::Transform> target(pickable);
    KeepPending(engine::Tween::DelayedCall(delay, [self, target] {
                    if (SlotsController* tray = self.Get()) tray->RestrictSnaps(target.Get());
                }).SetTarget(object()));
}

void SlotsController::RestrictSnaps(engine::Transform* pickable) {
    const int index = IndexOfVisual(pickable);
    RoverBehavior* vehicle = LevelController::Rover();
    if (index < 0 || static_cast<std::size_t>(index) >= parts.size() || !vehicle) {
        engine::LogWarning("[SlotsController] The picked object is not a visual of the tray.");
        return;
    }
    const RoverPartData& part = parts[static_cast<std::size_t>(index)];
    for (const auto& ref : vehicle->AvailableSnapPoints()) {
        Kestova::SnapPoint* point = ref.Get();
        if (!point) continue;
        const bool occupied = OccupantOf(point) != nullptr;
        // An occupied allowed point stays a drop target: dropping there swaps the parts.
        if (Contains(part.AlowedSlots(), point->Id())) {
            point->EnableCollider();
            if (!occupied) {
                point->SetActive(true);
                point->MakeRed();
            }
        } else {
            point->DisableCollider();
            if (!occupied) point->SetActive(false);
        }
    }
}

void SlotsController::ReturnToSlots(engine::Transform* pickable) {
    if (!pickable) return;
    const int index = IndexOfVisual(pickable);
    if (index < 0) {
        engine::LogWarning("[SlotsController] Only the tray's own visuals can return to a slot.");
        return;
    }
    StopFlights(*pickable);
    tweenVisuals = pickable;

    const glm::vec3 target = GetPositionInSlot(index);
    engine::Camera* camera = CameraController::MainCamera();
    const glm::quat rotation = camera ? FacingAwayFrom(*camera, target) : pickable->rotation();
    moveCase = engine::Tween::DoMove(*pickable, target, kFlightDuration).SetEase(engine::Ease::SineInOut);
    scaleCase = engine::Tween::DoScale(*pickable, 1.0f, kFlightDuration).SetEase(engine::Ease::SineInOut);
    rotationCase = engine::Tween::DoRotate(*pickable, rotation, kFlightDuration).SetEase(engine::Ease::SineInOut);
    ResetAvailableSnaps();
}

void SlotsController::ResetAvailableSnaps() {
    RoverBehavior* vehicle = LevelController::Rover();
    if (!vehicle) return;
    const auto& available = vehicle->AvailableSnapPoints();
    for (const auto& ref : available) {
        Kestova::SnapPoint* point = ref.Get();
        if (point && !OccupantOf(point)) {
            point->EnableCollider();
            point->SetActive(true);
            point->MakeRed();
        }
    }
    UpdateTrayFrame();
    UpdatePlayButton();
}

bool SlotsController::EveryPointTaken() const {
    RoverBehavior* vehicle = LevelController::Rover();
    if (!vehicle || vehicle->AvailableSnapPoints().empty()) return false;
    for (const auto& ref : vehicle->AvailableSnapPoints())
        if (ref && !OccupantOf(ref.Get())) return false;
    return true;
}

void SlotsController::UpdateTrayFrame() {
    // The frame goes once every part is on the vehicle (an empty tray only says "nothing left"), and comes
    // back with the first part taken off. Before the visuals arrive, or when none could be made, it stays.
    bool anyVisual = false, anyInTray = false;
    for (const auto& ref : partVisuals)
        if (const engine::SceneObject* visual = ref.Get()) {
            anyVisual = true;
            anyInTray = anyInTray || visual->activeSelf();
        }
    const bool shown = !anyVisual || anyInTray;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (engine::Image* slot = slots[i].Get()) {
            const bool on = shown && i < parts.size();
            if (slot->object().activeSelf() != on) slot->object().SetActive(on);
        }
}

void SlotsController::UpdatePlayButton() {
    // Shown exactly while every available point holds a part: a freed point hides it again, so the vehicle
    // never drives with an empty point. A tray with no available point never shows it.
    UIGame* game = UIController::Instance() ? UIController::GetPage<UIGame>() : nullptr;
    if (!game) return;
    if (EveryPointTaken()) game->ShowPlayButton();
    else game->HidePlayButton();
}

void SlotsController::StopFlights(engine::Transform& visual) {
    // Every flight and pop of this visual, also those started while another visual was the last animated one.
    if (tweenVisuals.Get() == &visual) StopTweens();
    engine::Tween::KillTarget(visual.object());
}

void SlotsController::ActivateSnap(Kestova::SnapPoint* snap) {
    if (!snap) return;
    snap->MakeGreen();
    if (engine::Transform* part = OccupantOf(snap)) {
        // The marker stands in for the part while the player hovers over it.
        snap->SetActive(true);
        part->object().SetActive(false);
    }
}

void SlotsController::DisactivateSnap(Kestova::SnapPoint* snap) {
    if (!snap) return;
    snap->MakeRed();
    if (engine::Transform* part = OccupantOf(snap)) {
        snap->SetActive(false);
        part->object().SetActive(true);
    }
}

// ---- mounting and unmounting ------------------------------------------------

void SlotsController::PlacePart(engine::Transform* pickable, Kestova::SnapPoint* snap) {
    const int index = IndexOfVisual(pickable);
    RoverBehavior* vehicle = LevelController::Rover();
    if (index < 0 || !snap || !vehicle) {
        engine::LogWarning("[SlotsController] A part is placed from a tray visual onto a mount point.");
        return;
    }
    const RoverPart* kind = parts[static_cast<std::size_t>(index)].Part();

    if (engine::Transform* occupant = OccupantOf(snap)) {
        // A swap: the old part's visual leaves from where the dropped one was.
        engine::Transform* returned = SwapToVisuals(occupant, true);
        if (returned == occupant) {
            // No visual can take the old part back: it stays, and the dropped visual goes home instead of
            // putting a second part on the point.
            ReturnToSlots(pickable);
            return;
        }
        returned->SetPosition(pickable->position());
        returned->SetRotation(pickable->rotation());
        returned->SetLocalScale(pickable->localScale());
        ReturnToSlots(returned);
        ForgetSnap(snap);
        snap->SetActive(false);
    }

    StopFlights(*pickable);
    pickable->object().SetActive(false);
    if (RoverPartBehavior* part = vehicle->PlacePart(kind, snap)) activeSnaps.push_back({snap, &part->transform()});
    ResetAvailableSnaps();
}

engine::Transform* SlotsController::SwapToVisuals(engine::Transform* pickablePart, bool immediately) {
    RoverPartBehavior* part = pickablePart ? pickablePart->object().GetComponent<RoverPartBehavior>() : nullptr;
    if (!part) return pickablePart;

    engine::SceneObject* visual = nullptr;
    for (std::size_t i = 0; i < parts.size() && i < partVisuals.size(); ++i) {
        engine::SceneObject* candidate = partVisuals[i].Get();
        if (candidate && parts[i].Part() == part->Data() && !candidate->activeSelf()) {
            visual = candidate;
            break;
        }
    }
    if (!visual) return pickablePart;

    visual->SetActive(true);
    if (Kestova::SnapPoint* point = part->SnapPoint()) {
        point->SetActive(true);
        point->MakeRed();
        ForgetSnap(point);
    }
    part->Disconect(immediately);
    UpdateTrayFrame();
    UpdatePlayButton();
    SetUpAvailableSlots(&visual->transform());
    return &visual->transform();
}

void SlotsController::RemovePart(engine::Transform* part, glm::vec2 presPosition) {
    Kestova::SnapPoint* snap = nullptr;
    for (const OccupiedSnap& entry : activeSnaps)
        if (part && entry.part.Get() == part) {
            snap = entry.snap.Get();
            break;
        }

    if (snap) {
        engine::Transform* visual = SwapToVisuals(part, false);
        engine::Camera* camera = CameraController::MainCamera();
        // Without a visual to stand for it the part stays where it is.
        if (visual != part && camera) {
            const glm::vec3 position = CarriedPoint(camera->PointerPositionToRay(presPosition), *camera);
            visual->SetPosition(position);
            visual->SetRotation(FacingAwayFrom(*camera, position));
            visual->SetLocalScale(glm::vec3(0.0f));

            engine::Ref<SlotsController> self(this);
            engine::Ref<engine::Transform> popped(visual);
            engine::Ref<Kestova::SnapPoint> freed(snap);
            KeepPending(engine::Tween::DoScale(*visual, kPickedScale, kPopDuration)
                            .SetEase(engine::Ease::SineOut)
                            .OnComplete([self, popped, freed] {
                                SlotsController* tray = self.Get();
                                if (!tray) return;
                                // Picking the visual up kills this pop; these guards keep a point that was
                                // taken again in the meantime taken, with its marker hidden.
                                engine::Transform* visual = popped.Get();
                                if (visual && visual->object().activeSelf()) tray->ReturnToSlots(visual);
                                Kestova::SnapPoint* point = freed.Get();
                                if (!point || tray->OccupantOf(point)) return;
                                tray->ForgetSnap(point);
                                point->SetActive(true);
                                point->MakeRed();
                            }));
        }
    }
    ResetAvailableSnaps();
}

}  // namespace Kestova
