#include "engine/ui/event_trigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::EntryFor(EventTriggerType type) {
    for (Entry& e : triggers)
        if (e.eventID == type) return e;
    triggers.emplace_back();
    triggers.back().eventID = type;
    return triggers.back();
}

SubscriptionId EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> handler) {
    return EntryFor(type).callback.Subscribe(std::move(handler));
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& data) {
    // By index: entries added by a callback are raised too when of the kind.
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

}  // namespace engine
