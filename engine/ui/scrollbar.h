#pragma once
// A scrollbar: a handle that slides inside the scrollbar's rect along one
// direction. value (0..1) is the handle's place, size (0..1) its share of the
// length. With numberOfSteps > 1 the value only takes that many evenly spaced
// places (0, 1/(steps-1), ... 1): a paged list shows which page is in view.
// Dragging the handle (or anywhere on the bar) moves the value and raises
// onValueChanged; code that follows a list sets it with SetValueWithoutNotify.
//
//   {"type": "Scrollbar", "handleRect": "Sliding/Handle", "direction": "leftToRight", "size": 0.3}
#include <cstdint>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, BottomToTop };

class Scrollbar : public Component, public IBeginDragHandler, public IDragHandler {
public:
    Ref<RectTransform> handleRect;  // laid out by anchors inside its parent's rect
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float size = 0.2f;
    std::int32_t numberOfSteps = 0;  // 0 or 1: any value
    bool interactable = true;

    // Raised with the new value when the player moves the handle.
    Event<float> onValueChanged;

    void Reflect(Fields& f) override;

    float value() const { return value_; }
    // Both clamp to 0..1 and snap to the steps; only SetValue notifies (when the value changed).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetSize(float size);
    void SetNumberOfSteps(int steps);
    // A value snapped to this bar's steps (clamped to 0..1).
    float Snap(float value) const;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnCreated() override { UpdateHandle(); }

private:
    void UpdateHandle();
    float ValueAt(glm::vec2 screenPoint) const;

    float value_ = 0.0f;
    float grabOffset_ = 0.0f;  // value units between the pointer and the handle's start
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<ScrollbarDirection> {
    static constexpr std::pair<ScrollbarDirection, const char*> values[] = {
        {ScrollbarDirection::LeftToRight, "leftToRight"}, {ScrollbarDirection::BottomToTop, "bottomToTop"}};
};

}  // namespace engine
