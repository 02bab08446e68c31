#pragma once
// Turns build-phase touches into tray operations: press a tray visual to
// pick it, drag it over the body to highlight a mount point, release to
// mount the part there or to send the visual home; drag a mounted part to
// take it off and carry its visual; tap a mounted part to take it off.
//
// Sits on an interface element that receives pointer events (its extent
// decides where gestures can start). Every hit test is a 3D ray cast from
// the main camera through the pointer: pick colliders on layer Pickable
// (tray visuals also tagged "Visuals"), mount-point colliders on layer Snap.
// The held visual follows the finger in its per-frame update, smoothed.
// It never asks which phase the game is in: once the vehicle drives, the
// tray visuals are hidden and the mounted parts' pick colliders are off
// (RoverBehavior::Drive), so a press finds nothing.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/pointer_events.h"

namespace engine {
struct Ray;
}

namespace Kestova {

class SlotsController;
class SnapPoint;

class UITouchHandler : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IDragHandler {
public:
    static constexpr const char* kVisualsTag = "Visuals";  // tag of tray visuals
    static constexpr float kDefaultCastDistance = 10.0f;  // world units from the ray's origin
    // Seconds in which a dragged visual closes 63 % of its gap to the finger; it is smoothed per frame, so it
    // rests under a finger that stops within about five of these whatever the frame rate. Larger lags more.
    static constexpr float kFollowSeconds = 0.035f;

    // Authored
    engine::Ref<Kestova::SlotsController> slotsController;  // the tray
    // How far along the camera ray presses and drops reach; the camera must
    // keep the visuals and the body's mount points within it.
    float castDistance = kDefaultCastDistance;

    // Positions are pointer pixels from the top-left.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Steps of a drag. lerp: follow the ray's carried point smoothly, frame
    // by frame, instead of jumping onto it.
    void MovePickable(const engine::Ray& cameraRay, bool lerp);
    void CheckSnapPoint(const engine::Ray& cameraRay);

    // Gesture state: what is held, whether it is a mounted part not dragged
    // yet, and the highlighted mount point.
    engine::Transform* Selected() const { return selected.Get(); }
    bool SelectetIsPart() const { return selectetIsPart; }
    Kestova::SnapPoint* ActiveSnap() const { return activeSnap.Get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnUpdate() override;

private:
    void PlaceHeld(const glm::vec3& p);

    glm::vec3 followTarget_{0.0f};
    bool following_ = false;
    engine::Ref<engine::Transform> selected;
    bool selectetIsPart = false;
    engine::Ref<Kestova::SnapPoint> activeSnap;
};

}  // namespace Kestova
