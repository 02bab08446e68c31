/*
 * Scrolls a content rect inside a viewport by finger, glide, spring and horizontal scrollbar.
 * GetBounds measures both rects in the viewport's space, Overshoot derives the move that would
 * bring the content back within its ends, and MoveContent applies moves to the content's
 * anchoredPosition. Drag handlers place the content at once; OnLateUpdate measures the finger's
 * speed meanwhile and, after release, glides or springs with it. Velocities, the previous position
 * and the dragging flag carry over between frames and are reset together when the view is
 * disabled.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine {

namespace {

// Below this glide speed (reference pixels per second) the content stops.
constexpr float kRestSpeed = 1.0f;
// A spring back this close (reference pixels) to its end snaps there.
constexpr float kSnapDistance = 0.5f;
// How quickly the measured finger speed follows the latest frame while dragging (per second).
constexpr float kVelocityFollow = 20.0f;

// How far past an end the content shows when the finger went `overshoot`
// beyond it: at most the viewport's length, ever harder to pull.
float RubberDelta(float overshoot, float viewSize) {
    // Guards the division below.
    if (viewSize <= 0.0f) return 0.0f;
    // The result nears viewSize but does not reach it. An overshoot of 100 in a view of 500 gives
    // t = 0.11 and shows about 49.5.
    const float t = std::abs(overshoot) * 0.55f / viewSize;
    return (1.0f - 1.0f / (t + 1.0f)) * viewSize * (overshoot < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards target, settling in about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps a zero elasticity from dividing by zero; the spring then settles almost at
    // once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot blow the spring up.
    // From 100 towards 0, at rest, with smoothTime 0.1 and dt 0.02: omega = 20, x = 0.4, decay =
    // 0.67, temp = 40, so the new value is about 93.8 and the velocity about -536. The caller must
    // pass the same velocity variable back next frame.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

}  // namespace

void ScrollView::Reflect(Fields& f) {
    f("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical);
    f("elasticity", elasticity)("inertia", inertia)("decelerationRate", decelerationRate);
    f("horizontalScrollbar", horizontalScrollbar);
}

RectTransform* ScrollView::Viewport() const {
    // Without a set viewport the view's own rect serves; the result is null if that object has a
    // plain transform.
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

// Collects what the bounds depend on: both rects, their canvases and scale factors, and each
// transform up to the top. The addresses are part of it, so reparenting changes the key even when
// the numbers stay equal. A new input to GetBounds must be added here, or the cached bounds go
// stale.
void ScrollView::BoundsKey(const RectTransform& view, const RectTransform& moved, std::vector<PlaceStep>& key) const {
    key.clear();
    for (const RectTransform* rect : {&view, &moved}) {
        const Canvas* canvas = rect->canvas();
        const LocalRect r = rect->rect();
        PlaceStep& head = key.emplace_back();
        head.at = canvas;
        head.position = {r.x, r.y, canvas ? canvas->scaleFactor() : 0.0f};
        head.scale = {r.width, r.height, 0.0f};
        for (const Transform* t = rect; t; t = t->parent())
            key.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
    }
}

bool ScrollView::GetBounds(Bounds& b) const {
    RectTransform* view = Viewport();
    RectTransform* moved = content.Get();
    if (!view || !moved) return false;
    BoundsKey(*view, *moved, keyScratch_);
    // PlaceStep has no padding: the bytes are the values.
    static_assert(sizeof(PlaceStep) == sizeof(void*) + 10 * sizeof(float));
    // Sizes are compared first so that memcmp reads equal lengths. The comparison is bitwise: 0.0
    // against -0.0 counts as a change and merely costs a recomputation.
    if (keyScratch_.size() == boundsKey_.size() &&
        std::memcmp(keyScratch_.data(), boundsKey_.data(), keyScratch_.size() * sizeof(PlaceStep)) == 0) {
        b = bounds_;
        return true;
    }
    // Swapping hands the old key's storage to the scratch vector, so later calls can reuse both
    // buffers.
    boundsKey_.swap(keyScratch_);
    const LocalRect vr = view->rect();
    b.viewMin = vr.min();
    b.viewMax = vr.max();
    // The content's corners in the viewport's space: usually its direct child, but any nesting works.
    const glm::mat4 toView = glm::inverse(view->CanvasMatrix()) * moved->CanvasMatrix();
    const LocalRect cr = moved->rect();
    const glm::vec4 lo = toView * glm::vec4(cr.xMin(), cr.yMin(), 0.0f, 1.0f);
    const glm::vec4 hi = toView * glm::vec4(cr.xMax(), cr.yMax(), 0.0f, 1.0f);
    // A negative scale swaps the two corners, so they are sorted per axis again.
    b.contentMin = glm::min(glm::vec2(lo), glm::vec2(hi));
    b.contentMax = glm::max(glm::vec2(lo), glm::vec2(hi));
    bounds_ = b;
    return true;
}

// Returns the move that corrects the position, not the distance gone past: view 0..500 with
// content 30..1030 gives -30. Zero means the content covers the view on that axis. The short case
// is tested first because short content can leave a gap at both ends; longer content can leave a
// gap at one end at most.
glm::vec2 ScrollView::Overshoot(const Bounds& b) {
    glm::vec2 o(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float c = b.contentMax[axis] - b.contentMin[axis];
        const float v = b.viewMax[axis] - b.viewMin[axis];
        if (c <= v) {
            // A short list rests at its start: its left end, or its top.
            o[axis] = axis == 0 ? b.viewMin[axis] - b.contentMin[axis] : b.viewMax[axis] - b.contentMax[axis];
        } else if (b.contentMin[axis] > b.viewMin[axis]) {
            o[axis] = b.viewMin[axis] - b.contentMin[axis];
        } else if (b.contentMax[axis] < b.viewMax[axis]) {
            o[axis] = b.viewMax[axis] - b.contentMax[axis];
        }
    }
    return o;
}

glm::vec2 ScrollView::normalizedPosition() const {
    Bounds b;
    if (!GetBounds(b)) return {0.0f, 1.0f};
    // The start is the left end and, with y up, the top, so an axis without room reports 0 for x
    // and 1 for y.
    glm::vec2 p(0.0f, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
        // Not clamped: content pulled past an end gives a value below 0 or above 1. With content
        // 1000, view 500 and the content's left edge 125 before the view's, this is 125 / 500 =
        // 0.25.
        if (room > 0.0f) p[axis] = (b.viewMin[axis] - b.contentMin[axis]) / room;
    }
    return p;
}

void ScrollView::MoveContent(glm::vec2 delta) {
    RectTransform* moved = content.Get();
    // SetAnchoredPosition lays out the content and the rects below it, so a zero move returns
    // early; OnLateUpdate calls this each frame even at rest.
    if (!moved || (delta.x == 0.0f && delta.y == 0.0f)) return;
    moved->SetAnchoredPosition(moved->anchoredPosition() + delta);
}

// Inverts normalizedPosition: with room 500, position 0.25 puts the content's minimum 125 before
// the view's. Both axes move whatever the horizontal and vertical flags say, and an axis without
// room goes to its start.
void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    Bounds b;
    if (!GetBounds(b)) return;
    glm::vec2 delta(0.0f);
    const glm::vec2 overshoot = Overshoot(b);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = (b.contentMax[axis] - b.contentMin[axis]) - (b.viewMax[axis] - b.viewMin[axis]);
        if (room > 0.0f)
            delta[axis] = (b.viewMin[axis] - position[axis] * room) - b.contentMin[axis];
        else
            delta[axis] = overshoot[axis];
    }
    MoveContent(delta);
    velocity_ = springVelocity_ = glm::vec2(0.0f);
    // Otherwise a jump during a drag would be measured as finger speed.
    havePrevious_ = false;
    UpdateScrollbar();
}

// True means that the point could be converted, not that it lies inside the viewport, so a drag
// continues after the finger leaves it.
bool ScrollView::PointerInViewport(glm::vec2 screenPoint, glm::vec2& local) const {
    RectTransform* view = Viewport();
    return view && view->ScreenPointToLocal(screenPoint, local);
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
    RectTransform* moved = content.Get();
    // From the press, not from where the drag threshold was crossed: the content stays under the finger.
    if (!moved || !PointerInViewport(data.pressPosition, pointerStart_)) return;
    // A finger on a gliding list stops it and takes it from where it is.
    velocity_ = springVelocity_ = glm::vec2(0.0f);
    contentStart_ = moved->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
    RectTransform* moved = content.Get();
    glm::vec2 local;
    if (!dragging_ || !moved || !PointerInViewport(data.position, local)) return;
    // Computed from the start of the drag, not from the last event, so rounding and the rubber
    // correction do not add up.
    glm::vec2 target = contentStart_ + (local - pointerStart_);
    const glm::vec2 now = moved->anchoredPosition();
    if (!horizontal) target.x = now.x;
    if (!vertical) target.y = now.y;
    // The content first goes where the finger alone would put it, so that Overshoot below sees the
    // full pull.
    MoveContent(target - now);
    Bounds b;
    if (!GetBounds(b)) return;
    // Past an end the content follows the finger less and less.
    const glm::vec2 overshoot = Overshoot(b);
    glm::vec2 correction(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (overshoot[axis] == 0.0f || !(axis == 0 ? horizontal : vertical)) continue;
        const float viewSize = b.viewMax[axis] - b.viewMin[axis];
        // Takes back the part that the rubber band hides. Pulled 100 past an end in a view of 500,
        // overshoot is -100 and RubberDelta about -49.5, so the content moves back about 50.5.
        correction[axis] = overshoot[axis] - RubberDelta(overshoot[axis], viewSize);
    }
    MoveContent(correction);
    UpdateScrollbar();
}

// velocity_ is kept, as it holds the finger's speed that the glide starts from.
void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::OnLateUpdate() {
    RectTransform* moved = content.Get();
    const float dt = world().time().unscaledDeltaTime;
    // dt divides the measured movement further down, so a frame without time is skipped.
    if (!moved || dt <= 0.0f) return;
    Bounds b;
    if (!GetBounds(b)) return;
    const glm::vec2 overshoot = Overshoot(b);
    const glm::vec2 position = moved->anchoredPosition();
    glm::vec2 next = position;
    for (int axis = 0; axis < 2; ++axis) {
        const bool free = axis == 0 ? horizontal : vertical;
        if (!free) {
            // A fixed axis still keeps a short or misplaced content at its start.
            next[axis] += overshoot[axis];
            velocity_[axis] = 0.0f;
            continue;
        }
        // OnDrag places the free axes; the spring would fight the finger here.
        if (dragging_) continue;
        if (overshoot[axis] != 0.0f) {
            // The overshoot is already the correcting move, so adding it gives the resting place.
            // springVelocity_ persists between frames, while the glide speed is dropped so that it
            // does not resume after the spring.
            const float target = position[axis] + overshoot[axis];
            next[axis] = std::abs(overshoot[axis]) < kSnapDistance
                             ? target
                             : SmoothDamp(position[axis], target, springVelocity_[axis], elasticity, dt);
            velocity_[axis] = 0.0f;
        } else if (inertia && velocity_[axis] != 0.0f) {
            // decelerationRate is the share of speed left after one second, which makes the
            // slowdown independent of frame rate: at 0.25, half a second leaves half the speed.
            velocity_[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
            next[axis] += velocity_[axis] * dt;
            springVelocity_[axis] = 0.0f;
        } else {
            velocity_[axis] = springVelocity_[axis] = 0.0f;
        }
    }
    if (dragging_ && inertia && havePrevious_) {
        const glm::vec2 measured = (position - previousPosition_) / dt;
        // Blending evens out jerky finger input. A frame of 0.016 s takes 32% of the new
        // measurement; from 0.05 s on the cap takes it whole.
        velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * kVelocityFollow));
    }
    MoveContent(next - position);
    // Stored after this frame's own move, so the next difference holds only what moved the content
    // in between, such as OnDrag.
    previousPosition_ = moved->anchoredPosition();
    havePrevious_ = true;
    UpdateScrollbar();
}

void ScrollView::UpdateScrollbar() {
    // The bar may be set or swapped after creation (code that builds a list).
    ListenToScrollbar();
    Scrollbar* bar = horizontalScrollbar.Get();
    Bounds b;
    if (!bar || !GetBounds(b)) return;
    const float c = b.contentMax.x - b.contentMin.x, v = b.viewMax.x - b.viewMin.x;
    // The handle's share of the bar: a view of 500 over content of 2000 gives 0.25. Empty content
    // fills the bar.
    const float share = c > 0.0f ? std::clamp(v / c, 0.0f, 1.0f) : 1.0f;
    if (bar->size != share) bar->SetSize(share);
    const float value = std::clamp(normalizedPosition().x, 0.0f, 1.0f);
    // Set without notifying, because a notification would reach SetNormalizedPosition, which
    // clears the velocities and would end the glide. Comparing the snapped value avoids a write
    // when the bar would show the same step.
    if (bar->Snap(value) != bar->value()) bar->SetValueWithoutNotify(value);
}

void ScrollView::OnScrollbarMoved(float value) {
    // The y passed is the present one, so the bar leaves a vertical scroll position where it is.
    SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollView::ListenToScrollbar() {
    Scrollbar* bar = horizontalScrollbar.Get();
    // UpdateScrollbar calls this each frame, so an unchanged bar must return here and not
    // subscribe again.
    if (subscribedBar_.Get() == bar) return;
    // Must run before scrollbarSubscription_ is overwritten, as the old id is needed to
    // unsubscribe. A bar already destroyed reads as null and is skipped.
    if (Scrollbar* old = subscribedBar_.Get()) old->onValueChanged.Unsubscribe(scrollbarSubscription_);
    subscribedBar_ = bar;
    scrollbarSubscription_ = 0;
    if (bar)
        scrollbarSubscription_ = bar->onValueChanged.Subscribe([this](float value) {
            // The subscription outlives disabling, so a disabled view has to ignore the bar here.
            if (isActiveAndEnabled()) OnScrollbarMoved(value);
        });
}

void ScrollView::OnCreated() { ListenToScrollbar(); }

void ScrollView::OnDestroyed() {
    // The callback captures this, so it must not remain on a bar that outlives the view.
    if (Scrollbar* bar = subscribedBar_.Get()) bar->onValueChanged.Unsubscribe(scrollbarSubscription_);
}

void ScrollView::OnDisabled() {
    dragging_ = false;
    velocity_ = springVelocity_ = glm::vec2(0.0f);
    // The content may be moved while the view is disabled; that distance must not count as finger
    // speed later.
    havePrevious_ = false;
}

}  // namespace engine
