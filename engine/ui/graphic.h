#pragma once
// Base of everything the interface draws (images, texts). A graphic builds
// its geometry in its rect transform's own space (reference pixels, y up);
// the interface system places it on the screen, applies group alpha and
// shadows, and hands it to the 2D draw list.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class RectTransform;
class Texture;

// Triangles of one graphic in its own space, before placement.
struct UiMesh {
    const Texture* texture = nullptr;  // null: plain colour
    std::vector<Vertex2D> vertices;    // positions in own space, y up
    std::vector<std::uint32_t> indices;

    void Clear();
    // Corners in order around the quad; uv per corner (row 0 of the texture at v = 0).
    void AddQuad(const glm::vec2 p[4], const glm::vec2 uv[4], const Color& color);
    // Axis-aligned: lo/hi are the bottom-left and top-right corners; uvLo is
    // the uv at the bottom-left, uvHi at the top-right.
    void AddRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const Color& color);
    std::size_t quadCount() const { return indices.size() / 6; }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes pointer input (the hit area is the rect, whatever is drawn in it).
    bool raycastTarget = true;

    void Reflect(Fields& f) override;

    // Null when the object has a plain transform (nothing is drawn then).
    RectTransform* rectTransform() const;
    // A multiplier on top of color for states such as a pressed or disabled
    // button; not authored, white by default.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    void SetColor(const Color& c) { color = c; }
    // color × tint with the alpha times groupAlpha.
    Color DrawColor(float groupAlpha) const;

    // Fills mesh with this graphic's triangles in the given colour; mesh comes in cleared.
    virtual void BuildMesh(UiMesh& mesh, const Color& drawColor) = 0;
    // Whether the screen point (pixels from the top-left) is on this graphic
    // for pointer input: inside the rect.
    virtual bool HitTest(glm::vec2 screenPoint) const;

private:
    friend class UiSystem;
    Color tint_ = Color::White();
    bool missingRectReported_ = false;
};

// Channel by channel product of two colours.
inline Color MultiplyColors(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
