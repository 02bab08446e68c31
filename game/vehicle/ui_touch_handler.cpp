#include "game/vehicle/ui_touch_handler.h"

#include <cmath>

#include "engine/audio/audio_controller.h"
#include "engine/core/time.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/ray.h"
#include "game/flow/level_enums.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "game/vehicle/tray_space.h"
#include "game/world/camera_controller.h"

namespace Kestova {

namespace {

bool CameraRay(glm::vec2 pointerPosition, engine::Ray& ray) {
    engine::Camera* camera = CameraController::MainCamera();
    if (!camera) return false;
    ray = camera->PointerPositionToRay(pointerPosition);
    return true;
}

}  // namespace

void UITouchHandler::Reflect(engine::Fields& f) { f("slotsController", slotsController)("castDistance", castDistance); }

void UITouchHandler::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Ray ray;
    if (!CameraRay(eventData.position, ray)) return;
    engine::RaycastHit hit = engine::Physics3D::Raycast(ray, castDistance, LayerMask(PhysicsLayer::Pickable));
    if (!hit) return;
    selected = &hit.collider->transform();
    if (hit.collider->object().CompareTag(kVisualsTag)) {
        if (SlotsController* tray = slotsController.Get()) tray->GetFromSlot(selected.Get());
    } else {
        // A mounted part: a drag takes it off, a release without one removes it.
        selectetIsPart = true;
    }
}

void UITouchHandler::OnDrag(engine::PointerEventData& eventData) {
    if (!selected) return;
    const bool wasPart = selectetIsPart;
    if (wasPart) {
        SlotsController* tray = slotsController.Get();
        engine::Transform* part = selected.Get();
        engine::Transform* visual = tray ? tray->SwapToVisuals(part, true) : part;
        selectetIsPart = false;
        if (visual == part) {
            // No visual stands for this part: carrying the mounted part itself would tear it off the vehicle.
            selected.Reset();
            return;
        }
        selected = visual;
    }
    engine::Ray ray;
    if (!CameraRay(eventData.position, ray)) return;
    // A part just taken off jumps straight to the finger.
    MovePickable(ray, !wasPart);
    CheckSnapPoint(ray);
}

void UITouchHandler::MovePickable(const engine::Ray& cameraRay, bool lerp) {
    engine::Camera* camera = CameraController::MainCamera();
    if (!selected || !camera) return;
    followTarget_ = CarriedPoint(cameraRay, *camera);
    following_ = true;
    if (!lerp) PlaceHeld(followTarget_);
}

void UITouchHandler::OnUpdate() {
    engine::Transform* held = selected.Get();
    if (!following_ || !held) return;
    // Unscaled: the gap closes at the same pace at any frame rate, and a paused game still lets the player drag.
    const float dt = world().time().unscaledDeltaTime;
    const glm::vec3 current = held->position();
    PlaceHeld(current + (followTarget_ - current) * (1.0f - std::exp(-dt / kFollowSeconds)));
}

void UITouchHandler::PlaceHeld(const glm::vec3& p) {
    engine::Transform* held = selected.Get();
    engine::Camera* camera = CameraController::MainCamera();
    if (!held || !camera) return;
    held->SetPosition(p);
    held->SetRotation(FacingAwayFrom(*camera, p));
}

void UITouchHandler::CheckSnapPoint(const engine::Ray& cameraRay) {
    SlotsController* tray = slotsController.Get();
    engine::RaycastHit hit = engine::Physics3D::Raycast(cameraRay, castDistance, LayerMask(PhysicsLayer::Snap));
    // Only points whose collider is on can be hit: those the held kind may use.
    Kestova::SnapPoint* point = hit ? hit.collider->object().GetComponent<Kestova::SnapPoint>() : nullptr;
    if (point) {
        Kestova::SnapPoint* current = activeSnap.Get();
        if (current == point) return;
        if (current) {
            if (tray) tray->DisactivateSnap(current);
            current->MakeRed();
        }
        activeSnap = point;
        if (tray) tray->ActivateSnap(point);
        return;
    }
    if (Kestova::SnapPoint* current = activeSnap.Get()) {
        if (tray) tray->DisactivateSnap(current);
        activeSnap.Reset();
    }
}

void UITouchHandler::OnPointerUp(engine::PointerEventData& eventData) {
    engine::Transform* held = selected.Get();
    if (!held) return;
    SlotsController* tray = slotsController.Get();
    if (!selectetIsPart) {
        if (Kestova::SnapPoint* point = activeSnap.Get()) {
            engine::AudioController::PlaySound(engine::AudioController::AudioClips().assembleSound, 1.0f, 1.0f, 0.0f);
            if (tray) tray->PlacePart(held, point);
        } else if (tray) {
            tray->ReturnToSlots(held);
        }
    } else if (tray) {
        // Pressed and released without a drag: a tap takes the part off.
        tray->RemovePart(held, eventData.position);
    }
    selectetIsPart = false;
    selected.Reset();
    activeSnap.Reset();
    following_ = false;
}

}  // namespace Kestova
