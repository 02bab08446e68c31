#pragma once
// Routes pointer input to interface components. Hosts (and script playback)
// hand it every pointer event during the frame's input stage, before the
// frame's updates: host.SetPointerSink(&EventSystem::Of(world)).
//
// Who gets what:
//   down   the topmost graphic taking input under the point (engine/ui/ui_system.h)
//          is hit; the nearest object from it up the parents with an
//          IPointerDownHandler gets OnPointerDown and becomes the pressed
//          object (without one: the nearest click handler, then up handler).
//          The nearest IDragHandler becomes the drag target.
//   drag   once the pointer moved dragThreshold pixels from the press, the drag
//          target gets OnBeginDrag, then OnDrag for every move. A drag target
//          other than the pressed object takes the gesture over: the pressed
//          object gets its up at once and no click.
//   up     the pressed object gets OnPointerUp, then OnPointerClick if the up
//          lands where the nearest click handler is the pressed object itself;
//          then the drag target gets OnEndDrag if a drag began.
// Handlers are components that are enabled on active objects. Whether a
// click does something (an interactable button) is the handler's call.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/platform/pointer.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class EventSystem : public WorldSystem, public PointerSink {
public:
    // The world's event system, made on first use.
    static EventSystem& Of(World& world);

    // Screen pixels the pointer must move from the press before a drag begins.
    float dragThreshold = 10.0f;

    void OnPointerEvent(const PointerEvent& event) override;

    // The press under way (or the last one) began on a graphic taking input;
    // game code that reacts to touches on the world asks this first.
    bool IsPointerOverUI() const { return overUi_; }
    bool pressed() const { return pressed_; }
    // The pointer's state as handlers last saw it.
    const PointerEventData& current() const { return data_; }

    // The selected interface object (a control picked from code, such as a
    // simulated click); null when none or once it is destroyed. Pointer
    // input does not change it.
    SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(SceneObject* object) { selected_ = object; }

    // Every pointer event once the interface handled it, with IsPointerOverUI().
    Event<const PointerEvent&, bool> onPointer;

    void SceneUnloading(World& world) override;

private:
    void Down(glm::vec2 position);
    void Drag(glm::vec2 position);
    void Up(glm::vec2 position, bool allowClick);
    SceneObject* HitObject(glm::vec2 position);

    World* world_ = nullptr;
    PointerEventData data_;
    glm::vec2 lastPosition_{0.0f};
    bool pressed_ = false;
    bool overUi_ = false;
    Ref<SceneObject> selected_;
};

}  // namespace engine
