#include "engine/ui/event_system.h"

#include <algorithm>
#include <array>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/ui/ui_system.h"

namespace engine {

namespace {

template <class Handler>
bool HasHandler(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The object or its nearest parent with an enabled handler of the kind.
template <class Handler>
SceneObject* FindHandler(SceneObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (HasHandler<Handler>(t->object())) return &t->object();
    return nullptr;
}

// Calls every enabled handler of the kind on the object. Handlers may destroy
// or disable things, so the list is taken first and each is checked before its call.
template <class Handler, class Call>
void Execute(SceneObject* target, Call call) {
    if (!target || !target->IsAlive()) return;
    // Room on the stack for the usual few handlers: a press during a drive takes no heap block.
    constexpr std::size_t kInline = 8;
    std::array<Ref<Component>, kInline> first;
    std::vector<Ref<Component>> more;
    std::size_t count = 0;
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) {
            if (count < kInline) first[count] = Ref<Component>(c.get());
            else more.emplace_back(c.get());
            ++count;
        }
    const auto callOne = [&](const Ref<Component>& ref) {
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
    };
    for (std::size_t i = 0; i < std::min(count, kInline); ++i) callOne(first[i]);
    for (const Ref<Component>& ref : more) callOne(ref);
}

}  // namespace

EventSystem& EventSystem::Of(World& world) {
    EventSystem& system = world.GetOrAddSystem<EventSystem>();
    system.world_ = &world;
    return system;
}

void EventSystem::SceneUnloading(World& world) {
    data_ = {};
    pressed_ = false;
    overUi_ = false;
}

SceneObject* EventSystem::HitObject(glm::vec2 position) {
    // Made through GetOrAddSystem instead of Of: the world is the current one.
    if (!world_) world_ = World::Current();
    if (!world_) return nullptr;
    UiSystem& ui = UiSystem::Of(*world_);
    ui.RefreshLayout();
    Graphic* hit = ui.Raycast(position);
    return hit ? &hit->object() : nullptr;
}

void EventSystem::OnPointerEvent(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down: Down(event.position); break;
        case PointerPhase::Drag: Drag(event.position); break;
        case PointerPhase::Up: Up(event.position, true); break;
    }
    onPointer.Invoke(event, overUi_);
}

void EventSystem::Down(glm::vec2 position) {
    // A second down without an up (a lost up from the platform) ends the first press without a click.
    if (pressed_) Up(lastPosition_, false);
    SceneObject* hit = HitObject(position);
    data_ = {};
    data_.position = data_.pressPosition = position;
    data_.rawPointerPress = hit;
    data_.pointerCurrentRaycast = hit;
    data_.eligibleForClick = true;
    lastPosition_ = position;
    pressed_ = true;
    overUi_ = hit != nullptr;
    if (!hit) return;

    SceneObject* press = FindHandler<IPointerDownHandler>(hit);
    data_.pointerPress = press;
    data_.pointerDrag = FindHandler<IDragHandler>(hit);
    if (press) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    } else {
        press = FindHandler<IPointerClickHandler>(hit);
        if (!press) press = FindHandler<IPointerUpHandler>(hit);
        data_.pointerPress = press;
    }
}

void EventSystem::Drag(glm::vec2 position) {
    data_.delta = position - lastPosition_;
    data_.position = position;
    lastPosition_ = position;
    if (!pressed_) return;
    SceneObject* drag = data_.pointerDrag.Get();
    if (!drag) return;
    if (!data_.dragging && glm::distance(position, data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        SceneObject* press = data_.pointerPress.Get();
        if (press && press != drag) {
            // The drag takes the gesture over (a list scrolled by a press on one of its buttons).
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            data_.pointerPress.Reset();
        }
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    if (data_.dragging)
        Execute<IDragHandler>(data_.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Up(glm::vec2 position, bool allowClick) {
    if (!pressed_) return;
    data_.delta = position - lastPosition_;
    data_.position = position;
    lastPosition_ = position;
    SceneObject* hit = HitObject(position);
    data_.pointerCurrentRaycast = hit;

    SceneObject* press = data_.pointerPress.Get();
    if (press) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        if (allowClick && data_.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging)
        Execute<IEndDragHandler>(data_.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    pressed_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress.Reset();
    data_.pointerDrag.Reset();
}

}  // namespace engine
