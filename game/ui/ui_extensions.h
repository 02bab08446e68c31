#pragma once
// Small helpers for interface objects made in code:
//   AddEvent     a pointer handler on any interface object, through its
//                EventTrigger (added when the object has none)
//   ClickButton  a click from code: the button becomes the selection, gets
//                the click on the next frame, and the selection clears 0.2 s later
#include <functional>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_events.h"

namespace Kestova {

class UIExtensions {
public:
    UIExtensions() = delete;

    using PointerHandler = std::function<void(engine::PointerEventData&)>;

    // Appends a new trigger entry of the kind; earlier handlers stay.
    static void AddEvent(engine::SceneObject& object, engine::EventTriggerType triggerType, PointerHandler handler);
    static void AddEvent(engine::Component& component, engine::EventTriggerType triggerType, PointerHandler handler);

    static void ClickButton(engine::Button& button);

    // Seconds the simulated click keeps the button selected.
    static constexpr float kDeselectDelay = 0.2f;
};

}  // namespace Kestova
