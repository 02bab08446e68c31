/*
 * Holds the geometry and pointer-area helpers that interface graphics share. UiMesh collects quads
 * as indexed triangles, and DrawColor works out the colour they are given. HitTest answers for the
 * rect itself, while HitTestMargin covers only the ring that HitArea adds around it.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/effects.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UiMesh::Clear() {
    texture = nullptr;
    vertices.clear();
    indices.clear();
}

// Indices are offset by the vertices already present, so quads can be appended one after another.
// Each adds four vertices and six indices, the six that quadCount divides by.
void UiMesh::AddQuad(const glm::vec2 p[4], const glm::vec2 uv[4], const Color& color) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
}

void UiMesh::AddRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const Color& color) {
    // Bottom-left, top-left, top-right, bottom-right; the uv list below must keep the same order.
    const glm::vec2 p[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    const glm::vec2 uv[4] = {{uvLo.x, uvLo.y}, {uvLo.x, uvHi.y}, {uvHi.x, uvHi.y}, {uvHi.x, uvLo.y}};
    AddQuad(p, uv, color);
}

void Graphic::Reflect(Fields& f) { f("color", color)("raycastTarget", raycastTarget)("minHitSize", minHitSize); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

// Group alpha scales only the alpha: 0.8 in color, 0.5 in tint and 0.5 for the group give 0.2.
Color Graphic::DrawColor(float groupAlpha) const {
    Color c = MultiplyColors(color, tint_);
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    RectTransform* rect = rectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

bool Graphic::HitTestMargin(glm::vec2 screenPoint) const {
    // Without a minimum size there is no margin, which saves working out the area.
    if (!(minHitSize.x > 0.0f || minHitSize.y > 0.0f)) return false;
    return HitArea().Contains(screenPoint) && !HitTest(screenPoint);
}

Rect2D Graphic::HitArea() const {
    RectTransform* rect = rectTransform();
    if (!rect) return {};
    // A rect 40 wide drawn 80 wide has scale 2, so a minimum of 60 asks for 120 pixels: x moves
    // left by 20 and the centre stays put.
    Rect2D area = rect->GetScreenRect();
    const glm::vec2 local = rect->size();
    // Reference pixels to screen pixels, as this rect is drawn (canvas and parents' scales).
    const float scale = local.x > 0.0f ? area.width / local.x : (local.y > 0.0f ? area.height / local.y : 0.0f);
    // Authored: a negative or broken size asks for nothing.
    const float wantW = std::isfinite(minHitSize.x) ? std::max(minHitSize.x, 0.0f) * scale : 0.0f;
    const float wantH = std::isfinite(minHitSize.y) ? std::max(minHitSize.y, 0.0f) * scale : 0.0f;
    if (wantW > area.width) {
        area.x -= (wantW - area.width) * 0.5f;
        area.width = wantW;
    }
    if (wantH > area.height) {
        area.y -= (wantH - area.height) * 0.5f;
        area.height = wantH;
    }
    return area;
}

void Shadow::Reflect(Fields& f) {
    f("effectColor", effectColor)("effectDistance", effectDistance)("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace engine
