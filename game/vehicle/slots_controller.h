#pragma once
// The parts tray of the build phase. Each part the level offers waits as a
// build visual floating in front of the camera over its slot image; dropped
// on a mount point, the real part is mounted and the visual hidden, and the
// tray remembers which point holds which part. A tapped or dragged mounted
// part comes off again and its visual returns. The game screen shows its
// play button exactly while every available mount point is occupied, so a
// part taken off hides it again.
//
// A visual is in the tray while its object is active and not being dragged;
// it stands for a mounted part while its object is inactive. Visuals and
// parts belong to the level pools: the tray lends and deactivates them but
// destroys nothing.
//
// Timing: the visuals appear kVisualsDelay seconds after InitSlots; every
// flight and pop runs per frame in scaled time.
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/level.h"

namespace Kestova {

class SnapPoint;

class SlotsController : public engine::Component {
public:
    // One occupied mount point and the part the tray mounted on it.
    struct OccupiedSnap {
        engine::Ref<Kestova::SnapPoint> snap;
        engine::Ref<engine::Transform> part;
    };

    // Seconds from InitSlots to the visuals' appearance.
    static constexpr float kVisualsDelay = 0.55f;
    // A pick made before the visuals exist restricts the drop targets a
    // little after they appear (seconds).
    static constexpr float kLateSetUpDelay = 0.56f;
    static constexpr float kPickedScale = 1.2f;      // uniform scale of a picked or popped visual
    static constexpr float kFlightDuration = 0.5f;   // seconds: pick enlargement and flight home
    static constexpr float kPopDuration = 0.4f;      // seconds: a tapped part's visual popping out

    // Authored
    engine::Ref<engine::RectTransform> slotsParent;  // the tray panel
    std::vector<engine::Ref<engine::Image>> slots;   // slot backgrounds, left to right; slot i holds parts[i]

    // A level was loaded (the vehicle has its body): mounts the pre-placed
    // parts, shows one slot per offered part and, kVisualsDelay seconds
    // later, the visuals. Forgets the previous level's tray state.
    void InitSlots(const std::vector<RoverPartData>& partsData);
    // Pointer down on a visual: it grows to kPickedScale and only the mount
    // points its kind may use stay drop targets.
    void GetFromSlot(engine::Transform* pickable);
    // Flies a visual back to its slot; every free mount point becomes a drop
    // target again.
    void ReturnToSlots(engine::Transform* pickable);
    // Drop on a highlighted mount point: mounts the visual's kind there and
    // hides the visual. On an occupied point the old part goes back to the
    // tray, flying from where the dropped visual was.
    void PlacePart(engine::Transform* pickable, Kestova::SnapPoint* snap);
    // Takes a mounted part off (at once, or with its shrink animation) and
    // returns the visual that stands for it, now active where it was hidden.
    // Returns the part itself, changing nothing, when no hidden visual of
    // its kind exists.
    engine::Transform* SwapToVisuals(engine::Transform* pickablePart, bool immediately);
    // Tap on a mounted part: it comes off, its visual pops out at the finger
    // (presPosition: pointer pixels from the top-left) and flies home.
    void RemovePart(engine::Transform* part, glm::vec2 presPosition);
    // Enables only the mount points the visual's kind may use (a delayed
    // call: at once when the visuals exist, else after kLateSetUpDelay).
    void SetUpAvailableSlots(engine::Transform* pickable);
    // Every free mount point becomes a red drop target; the play button shows
    // while every available point is occupied and hides otherwise.
    void ResetAvailableSnaps();
    // Hover highlights; an occupied point shows its marker instead of its part.
    void ActivateSnap(Kestova::SnapPoint* snap);
    void DisactivateSnap(Kestova::SnapPoint* snap);
    // Launch: hides the slot images and every visual.
    void HideSlots();
    // World position of slot slotId's visual (on the camera ray through the
    // slot, CarriedPoint's depth). The camera's position when the slot or the
    // camera is missing.
    glm::vec3 GetPositionInSlot(int slotId) const;

    // Tray state, for the touch handler and tests.
    const std::vector<RoverPartData>& Parts() const { return parts; }
    const std::vector<engine::Ref<engine::SceneObject>>& PartVisuals() const { return partVisuals; }
    // In the order the points were occupied.
    const std::vector<OccupiedSnap>& ActiveSnaps() const { return activeSnaps; }
    // The part the tray mounted on the point; null when the point is free.
    engine::Transform* OccupantOf(const Kestova::SnapPoint* snap) const;
    // Index of the visual's object in PartVisuals(); -1 when it is none of them.
    int IndexOfVisual(const engine::Transform* visual) const;
    engine::Transform* TweenVisuals() const { return tweenVisuals.Get(); }
    const engine::TweenCase& ScaleCase() const { return scaleCase; }
    const engine::TweenCase& MoveCase() const { return moveCase; }
    const engine::TweenCase& RotationCase() const { return rotationCase; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnDestroyed() override;

private:
    void SpawnVisuals();
    void RestrictSnaps(engine::Transform* pickable);
    void StopTweens();
    void StopFlights(engine::Transform& visual);
    bool EveryPointTaken() const;
    // Shows the slot frames while a part waits in the tray (or none has arrived yet), hides them when all are placed.
    void UpdateTrayFrame();
    void UpdatePlayButton();
    void ForgetSnap(const Kestova::SnapPoint* snap);
    void KeepPending(engine::TweenCase call);

    std::vector<RoverPartData> parts;
    std::vector<RoverPartData> spareParts_;  // entries of an earlier, longer tray, kept for their buffers
    std::vector<engine::Ref<engine::SceneObject>> partVisuals;
    std::vector<OccupiedSnap> activeSnaps;
    engine::Ref<engine::Transform> tweenVisuals;
    engine::TweenCase scaleCase;
    engine::TweenCase moveCase;
    engine::TweenCase rotationCase;
    // Delayed calls and pops of this level's tray; a new level cancels them
    // so they cannot reach the next level's tray.
    std::vector<engine::TweenCase> pending_;
};

}  // namespace Kestova
