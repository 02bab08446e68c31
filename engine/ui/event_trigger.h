#pragma once
// Pointer callbacks set up from code on any interface object: one entry per
// trigger kind, each an event raised with the pointer's data.
//   trigger->AddListener(EventTriggerType::PointerDown, [](PointerEventData& d) { ... });
// Being a drag handler, an event trigger also becomes the drag target of
// presses below it (see engine/ui/event_system.h).
#include <deque>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<PointerEventData&> callback;
    };
    // Entries in the order added; several entries may share a kind. A deque:
    // a callback may add entries while its own entry is being raised.
    std::deque<Entry> triggers;

    // Adds the handler to the first entry of the kind (made when missing).
    SubscriptionId AddListener(EventTriggerType type, std::function<void(PointerEventData&)> handler);
    // The first entry of the kind, made when missing.
    Entry& EntryFor(EventTriggerType type);

    void OnPointerDown(PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }
    void OnBeginDrag(PointerEventData& data) override { Raise(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Raise(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Raise(EventTriggerType::EndDrag, data); }

private:
    void Raise(EventTriggerType type, PointerEventData& data);
};

}  // namespace engine
