/*
 * Turns pointer drags into a value from 0 to 1 and places the handle from that value. A drag's
 * start stores how far the pointer sits from the handle's start; each later move turns the pointer
 * into a value, takes that offset off and hands the result to SetValue, which snaps it, moves the
 * handle's anchors and notifies.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Scrollbar::Reflect(Fields& f) {
    f("handleRect", handleRect)("direction", direction)("size", size)("numberOfSteps", numberOfSteps, 0, 100000);
    f("interactable", interactable)("value", value_);
}

float Scrollbar::Snap(float value) const {
    value = std::clamp(value, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        const float last = static_cast<float>(numberOfSteps - 1);
        // With 5 steps last is 4, so 0.6 becomes 2.4, rounds to 2 and gives 0.5.
        value = std::round(value * last) / last;
    }
    return value;
}

void Scrollbar::SetValue(float value) {
    const float snapped = Snap(value);
    // The snapped value is compared, so a drag within one step raises no event.
    if (snapped == value_) return;
    value_ = snapped;
    UpdateHandle();
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    value_ = Snap(value);
    UpdateHandle();
}

void Scrollbar::SetSize(float s) {
    size = std::clamp(s, 0.0f, 1.0f);
    UpdateHandle();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps = std::max(steps, 0);
    value_ = Snap(value_);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const float s = std::clamp(size, 0.0f, 1.0f);
    // The handle slides over what its own length leaves free: value 0.5 and size 0.2 give anchors
    // 0.4 to 0.6.
    const float start = value_ * (1.0f - s);
    glm::vec2 min = handle->anchorMin(), max = handle->anchorMax();
    const int axis = direction == ScrollbarDirection::LeftToRight ? 0 : 1;
    min[axis] = start;
    max[axis] = start + s;
    if (min != handle->anchorMin() || max != handle->anchorMax()) handle->SetAnchors(min, max);
}

// The value whose handle start would sit under the point, before the grab offset.
float Scrollbar::ValueAt(glm::vec2 screenPoint) const {
    auto* bar = dynamic_cast<RectTransform*>(&transform());
    glm::vec2 local;
    if (!bar || !bar->ScreenPointToLocal(screenPoint, local)) return value_;
    const int axis = direction == ScrollbarDirection::LeftToRight ? 0 : 1;
    const LocalRect r = bar->rect();
    const float length = r.size()[axis] * (1.0f - std::clamp(size, 0.0f, 1.0f));
    // A handle as long as the bar has no travel to divide by, so the value stays.
    if (length <= 0.0f) return value_;
    return (local[axis] - r.min()[axis]) / length;
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
    if (!interactable || !CanvasGroup::InteractableAt(object())) return;
    // Grabbing the handle keeps it under the finger; grabbing the bar elsewhere centres it there.
    const float at = ValueAt(data.pressPosition);
    // The handle's length in value units, which count its travel: size 0.2 gives 0.2 / 0.8 = 0.25.
    // The lower limit keeps the division finite at size 1.
    const float handleShare = std::clamp(size, 0.0f, 1.0f) / std::max(1e-4f, 1.0f - size);
    const bool onHandle = at >= value_ && at <= value_ + handleShare;
    grabOffset_ = onHandle ? at - value_ : handleShare * 0.5f;
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (!interactable || !CanvasGroup::InteractableAt(object())) return;
    SetValue(ValueAt(data.position) - grabOffset_);
}

}  // namespace engine
