#pragma once
// What interface components receive from the pointer. A component takes part
// by implementing one or more handler interfaces; the event system finds the
// handler on the object under the pointer or its nearest parent that has one
// (engine/ui/event_system.h says who gets what).
#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels from the top-left, y down
    glm::vec2 delta{0.0f};          // movement since the previous pointer event, pixels
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    Ref<SceneObject> pointerPress;           // the object that got the down (and may get the click)
    Ref<SceneObject> pointerDrag;            // the object that gets the drag events
    Ref<SceneObject> rawPointerPress;        // topmost raycast target at the down
    Ref<SceneObject> pointerCurrentRaycast;  // topmost raycast target under the pointer at the down and the up
    bool dragging = false;                   // a drag began (moved past the threshold)
    bool eligibleForClick = false;           // an up over the pressed object would click
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
