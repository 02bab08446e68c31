/*
 * Attaches pointer handlers to interface objects and plays out a button click from code. AddEvent
 * finds or creates the object's EventTrigger and appends an entry to it. ClickButton works in
 * three steps: it selects the button now, calls the object's click handlers on the next frame, and
 * clears the selection after a further delay.
 */
#include "game/ui/ui_extensions.h"

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Kestova {

void UIExtensions::AddEvent(engine::SceneObject& object, engine::EventTriggerType triggerType,
                            PointerHandler handler) {
    auto* trigger = object.GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = object.AddComponent<engine::EventTrigger>();
    trigger->triggers.emplace_back();
    engine::EventTrigger::Entry& entry = trigger->triggers.back();
    entry.eventID = triggerType;
    entry.callback.Subscribe(std::move(handler));
}

void UIExtensions::AddEvent(engine::Component& component, engine::EventTriggerType triggerType,
                            PointerHandler handler) {
    AddEvent(component.object(), triggerType, std::move(handler));
}

void UIExtensions::ClickButton(engine::Button& button) {
    engine::World& world = button.world();
    engine::EventSystem::Of(world).SetSelectedGameObject(&button.object());

    // The click runs a frame later, so the callback carries a Ref it can test rather than the
    // button reference itself.
    engine::Ref<engine::SceneObject> target = &button.object();
    engine::World* worldPtr = &world;
    engine::Tween::NextFrame([target, worldPtr] {
        if (!target) return;
        engine::PointerEventData data;
        data.pointerPress = target;
        data.rawPointerPress = target;
        data.pointerCurrentRaycast = target;
        data.eligibleForClick = true;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&target->transform())) {
            auto screen = rect->GetScreenRect();
            // Aims at the middle of the drawn rectangle: x 100 with width 200 gives 200. An object
            // without a RectTransform keeps the default position.
            data.position = data.pressPosition = {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
        }
        // Every click handler of the object, as a real click on it would reach them.
        std::vector<engine::IPointerClickHandler*> handlers;
        // Handlers are gathered before the first one is called, so a handler that adds a component
        // does not change the list being walked.
        for (const auto& component : target->components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<engine::IPointerClickHandler*>(component.get()))
                handlers.push_back(handler);
        }
        for (auto* handler : handlers) handler->OnPointerClick(data);

        // Timed from the click, not from the ClickButton call, so the selection lasts one frame
        // plus this delay.
        engine::Tween::DelayedCall(kDeselectDelay, [worldPtr] {
            engine::EventSystem::Of(*worldPtr).SetSelectedGameObject(nullptr);
        });
    });
}

}  // namespace Kestova
