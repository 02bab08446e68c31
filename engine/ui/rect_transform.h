#pragma once
// The transform of interface objects: a rectangle laid out inside its parent's
// rectangle by anchors, pivot and size, in reference pixels of its canvas.
//
// Space: a rect transform's own space has y up, in reference pixels; anchors
// are fractions of the parent's rectangle with (0, 0) at its bottom-left and
// (1, 1) at its top-right. The layout owns the x and y of localPosition (the
// pivot's place in the parent), so move an interface object through
// anchoredPosition, not SetLocalPosition; z, rotation and scale are the
// transform's own and apply around the pivot (a pressed button's scale).
//
// In scenes and templates the values sit under the object key "rect":
//   {"name": "Play", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//    "pivot": [0.5, 0], "sizeDelta": [400, 160], "anchoredPosition": [0, 120]}, ...}
// Every object under a canvas (the canvas object included) wants one, even if
// empty ("rect": {}); code asks for it with object.UseTransform<RectTransform>().
// A rect transform whose parent is not one lays out in an empty parent rect.
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class Canvas;

// A rectangle in a rect transform's own space (reference pixels, y up);
// (x, y) is its bottom-left corner.
struct LocalRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rects hits both.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }
    bool operator==(const LocalRect&) const = default;
};

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    explicit RectTransform(SceneObject& owner);

    // Authored layout (reference pixels; anchors and pivot as fractions).
    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    // Size beyond the anchors' span: the size itself when both anchors meet.
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    // The pivot's offset from the anchors' reference point (the anchors' span
    // sampled at the pivot).
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);
    void SetAnchoredPosition(const glm::vec2& v);

    // All five at once, with one relayout.
    void SetLayout(const glm::vec2& anchorMin, const glm::vec2& anchorMax, const glm::vec2& pivot,
                   const glm::vec2& sizeDelta, const glm::vec2& anchoredPosition);

    // Size helpers: the rect gets this size along the axis whatever the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(const glm::vec2& size);
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch();

    // The rectangle in its own space: bottom-left at -pivot * size.
    LocalRect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    glm::vec2 size() const { return size_; }

    // The outermost canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;
    // Own space → screen pixels with y up (origin at the bottom-left of the
    // screen), the space of the overlay: the chain of local matrices up to the
    // root canvas, then its scale. Outside a canvas: the world matrix.
    glm::mat4 CanvasMatrix() const;
    // Corners of rect() in screen pixels with y up: bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // The same corners in screen pixels from the top-left, y down.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    // Bounds of the corners in screen pixels from the top-left, y down.
    Rect2D GetScreenRect() const;
    // The same, with CanvasMatrix() already at hand.
    Rect2D ScreenRectFor(const glm::mat4& canvasMatrix) const;
    // A screen point (pixels from the top-left) in own space; false when the
    // transform cannot be inverted (a zero scale).
    bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Recomputes the pivot's place and size from the parent's rect, then the
    // children's. Setters call it; so do loaders (FieldsChanged) and the canvas.
    void Relayout();

    void Reflect(Fields& fields) override;
    void FieldsChanged() override { Relayout(); }

protected:
    void OnParentChanged() override { Relayout(); }

private:
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 size_{100.0f, 100.0f};  // computed by Relayout
    // canvas(), looked up again when the world's hierarchy changed.
    mutable Canvas* canvas_ = nullptr;
    mutable std::uint64_t canvasVersion_ = ~std::uint64_t{0};
};

// Screen pixels with y up (bottom-left origin) → from the top-left, y down.
glm::vec2 OverlayToScreen(glm::vec2 overlay);
glm::vec2 ScreenToOverlay(glm::vec2 screen);

}  // namespace engine
