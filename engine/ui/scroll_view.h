#pragma once
// A scroll view: the content rect moves inside the viewport rect under the
// pointer, the way a phone's list does.
//   - While dragged, the content follows the finger; past an end it moves
//     less and less (rubber band), never more than the viewport's length.
//   - Let go inside the ends, it glides on with the finger's speed and slows
//     down (decelerationRate: the share of speed left after one second).
//   - Let go past an end, it springs back in about `elasticity` seconds.
// Taps on buttons inside stay taps: the event system gives the gesture to the
// scroll view only once the pointer moved its drag threshold, and then the
// pressed button gets no click (engine/ui/event_system.h).
//
// normalizedPosition: x 0 shows the content's left end, 1 its right end;
// y 0 its bottom, 1 its top. (0, 1) is the start of a list read from the
// top-left. A content no longer than the viewport sits at its start.
// A disabled scroll view does not move (and takes no drags).
//
//   {"type": "ScrollView", "content": "Viewport/Grid", "viewport": "Viewport",
//    "horizontal": true, "vertical": false, "horizontalScrollbar": "../Scrollbar"}
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Canvas;
class RectTransform;
class Transform;
class Scrollbar;

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;   // a child of the viewport, moved by its anchoredPosition
    Ref<RectTransform> viewport;  // empty: this object's own rect
    bool horizontal = true;
    bool vertical = false;
    float elasticity = 0.1f;        // seconds the spring back from past an end takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide speed left after one second
    Ref<Scrollbar> horizontalScrollbar;  // follows the position; dragging it scrolls

    void Reflect(Fields& f) override;

    glm::vec2 normalizedPosition() const;
    // Moves the content there at once and stops any glide or spring.
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    // Reference pixels per second the content glides with (0 at rest).
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    struct Bounds {
        glm::vec2 viewMin{0.0f}, viewMax{0.0f};        // viewport rect, in the viewport's space
        glm::vec2 contentMin{0.0f}, contentMax{0.0f};  // content rect, in the same space
    };
    // What the bounds are worked out from: both rects, their canvases' scale,
    // and the local placement of every transform above each (compared bit for
    // bit, so kept bounds are exactly what working them out again gives).
    struct PlaceStep {
        const void* at = nullptr;  // a transform, or a canvas
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    RectTransform* Viewport() const;
    // Kept from the last call while nothing they come from changed: a list at
    // rest costs a few comparisons a frame.
    bool GetBounds(Bounds& b) const;
    void BoundsKey(const RectTransform& view, const RectTransform& moved, std::vector<PlaceStep>& key) const;
    // How far the content must move on each axis to be back inside its ends (0: inside).
    static glm::vec2 Overshoot(const Bounds& b);
    bool PointerInViewport(glm::vec2 screenPoint, glm::vec2& local) const;
    void MoveContent(glm::vec2 delta);
    void UpdateScrollbar();
    void ListenToScrollbar();
    void OnScrollbarMoved(float value);

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};  // viewport space
    glm::vec2 contentStart_{0.0f};  // content anchoredPosition at the drag's start
    glm::vec2 velocity_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    bool havePrevious_ = false;
    glm::vec2 springVelocity_{0.0f};
    std::uint64_t scrollbarSubscription_ = 0;
    mutable std::vector<PlaceStep> boundsKey_, keyScratch_;
    mutable Bounds bounds_;
    Ref<Scrollbar> subscribedBar_;
};

}  // namespace engine
