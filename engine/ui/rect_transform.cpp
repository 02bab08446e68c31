/*
 * Turns anchors, pivot, size delta and offset into a size and a local position, and maps the
 * resulting rectangle to and from screen pixels. Setters store their values and end in Relayout,
 * which writes size_ and the x and y of localPosition, then descends into child rect transforms,
 * so a read after a setter sees the finished layout. Screen queries build on CanvasMatrix, which
 * works with y up, and flip y on the way in or out.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"

namespace engine {

// The flip is its own inverse, so both directions share one formula: on a screen 1920 high, y 100
// becomes 1820 and back. It reads the current height, so a stored result is stale after a resize.
glm::vec2 OverlayToScreen(glm::vec2 overlay) { return {overlay.x, static_cast<float>(Screen::height()) - overlay.y}; }

glm::vec2 ScreenToOverlay(glm::vec2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

RectTransform::RectTransform(SceneObject& owner) : Transform(owner) {}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    anchorMin_ = v;
    Relayout();
}

void RectTransform::SetAnchorMax(const glm::vec2& v) {
    anchorMax_ = v;
    Relayout();
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

void RectTransform::SetPivot(const glm::vec2& v) {
    pivot_ = v;
    Relayout();
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
    sizeDelta_ = v;
    Relayout();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    anchoredPosition_ = v;
    Relayout();
}

void RectTransform::SetLayout(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& pivot,
                              const glm::vec2& sizeDelta, const glm::vec2& anchoredPosition) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    anchoredPosition_ = anchoredPosition;
    Relayout();
}

namespace {

// Zero without a rect transform as parent. The anchors' span then adds nothing, and the size delta
// is the whole size, as in Relayout.
glm::vec2 ParentSize(const Transform& t) {
    auto* parent = dynamic_cast<const RectTransform*>(t.parent());
    return parent ? parent->size() : glm::vec2(0.0f);
}

}  // namespace

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves Relayout's size formula for the size delta. In a parent 1000 wide with anchors 0.25
    // and 0.75 the span is 500, so a size of 300 stores -200. The result fits the parent's present
    // size; with anchors apart, a later resize of the parent changes this rect too.
    sizeDelta_[i] = size - ParentSize(*this)[i] * (anchorMax_[i] - anchorMin_[i]);
    Relayout();
}

void RectTransform::SetSize(const glm::vec2& size) {
    glm::vec2 parent = ParentSize(*this);
    sizeDelta_ = size - parent * (anchorMax_ - anchorMin_);
    Relayout();
}

void RectTransform::Stretch() { SetLayout({0.0f, 0.0f}, {1.0f, 1.0f}, pivot_, {0.0f, 0.0f}, {0.0f, 0.0f}); }

void RectTransform::Relayout() {
    LocalRect parentRect;
    // Otherwise the parent rect stays at zeros: the size becomes sizeDelta_ and the place
    // anchoredPosition_.
    if (auto* parent = dynamic_cast<const RectTransform*>(this->parent())) parentRect = parent->rect();
    // The parent's space has its origin at the parent's pivot, hence the min() term. Parent
    // 1000x600 with a centred pivot: min is (-500, -300). Both anchors at (0.5, 0) give lo = hi =
    // (0, -300); with pivot (0.5, 0), size delta (400, 160) and offset (0, 120) the size is
    // 400x160 and the place (0, -180).
    glm::vec2 lo = parentRect.min() + parentRect.size() * anchorMin_;
    glm::vec2 hi = parentRect.min() + parentRect.size() * anchorMax_;
    size_ = hi - lo + sizeDelta_;
    glm::vec2 place = lo + (hi - lo) * pivot_ + anchoredPosition_;
    SetLocalPosition({place.x, place.y, localPosition().z});
    // Comes last because each child reads this object's rect(), which needs the new size_. A plain
    // transform in between ends the descent; rect transforms below it use an empty parent rect and
    // do not depend on this one.
    for (Transform* child : children())
        if (auto* rect = dynamic_cast<RectTransform*>(child)) rect->Relayout();
}

// size_ is left out because it is derived: FieldsChanged runs Relayout, which computes it from
// these five.
void RectTransform::Reflect(Fields& f) {
    f("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)("sizeDelta", sizeDelta_);
    f("anchoredPosition", anchoredPosition_);
}

Canvas* RectTransform::canvas() const {
    const std::uint64_t version = object().pathVersion();  // only what is above counts
    if (canvasVersion_ == version) return canvas_;
    canvasVersion_ = version;
    // A null result is cached as well. The walk goes on to the top instead of stopping at the
    // first hit, so the outermost canvas wins.
    canvas_ = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (auto* c = t->object().GetComponent<Canvas>()) canvas_ = c;
    return canvas_;
}

glm::mat4 RectTransform::CanvasMatrix() const {
    const Canvas* root = canvas();
    if (!root) return localToWorldMatrix();
    const Transform* stop = &root->transform();
    // Parents multiply from the left, so a point passes through the innermost matrix first. The
    // root canvas's own local matrix is left out and its scale factor takes that place; for the
    // root object itself the result is the scale alone.
    glm::mat4 m(1.0f);
    for (const Transform* t = this; t && t != stop; t = t->parent()) m = t->localMatrix() * m;
    float s = root->scaleFactor();
    return glm::scale(glm::mat4(1.0f), glm::vec3(s, s, s)) * m;
}

namespace {

void CornersWith(const LocalRect& r, const glm::mat4& m, glm::vec3 corners[4]) {
    const glm::vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

std::array<glm::vec2, 4> ScreenCornersWith(const LocalRect& r, const glm::mat4& m) {
    glm::vec3 world[4];
    CornersWith(r, m, world);
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = OverlayToScreen(glm::vec2(world[i]));
    return out;
}

}  // namespace

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const { CornersWith(rect(), CanvasMatrix(), corners); }

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const { return ScreenCornersWith(rect(), CanvasMatrix()); }

Rect2D RectTransform::GetScreenRect() const { return ScreenRectFor(CanvasMatrix()); }

Rect2D RectTransform::ScreenRectFor(const glm::mat4& canvasMatrix) const {
    auto corners = ScreenCornersWith(rect(), canvasMatrix);
    // All four corners count, since rotation or a negative scale can make any of them the extreme
    // one. A 100x100 rect turned by 45 degrees has bounds about 141 wide.
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
    glm::mat4 m = CanvasMatrix();
    // Only the x-y part matters: the overlay is flat.
    float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // The determinant is the area scale, so a zero scale on either axis ends here before the
    // division, with local left unset.
    if (std::abs(det) < 1e-12f) return false;
    glm::vec2 p = ScreenToOverlay(screenPoint) - glm::vec2(m[3][0], m[3][1]);
    // The inverse of the 2x2 part, applied after the translation was taken off. With scale 2 and
    // translation (100, 50), overlay point (300, 150) gives p = (200, 100), det = 4 and local
    // (100, 50).
    local = {(m[1][1] * p.x - m[1][0] * p.y) / det, (-m[0][1] * p.x + m[0][0] * p.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 local;
    // The test runs in own space, so a rotated rect is hit by its true shape, not its screen
    // bounds. The order matters: local has no value when the conversion fails.
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine
