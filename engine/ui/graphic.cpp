#include "engine/ui/graphic.h"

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

void UiMesh::AddQuad(const glm::vec2 p[4], const glm::vec2 uv[4], const Color& color) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], uv[i], color});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
}

void UiMesh::AddRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const Color& color) {
    const glm::vec2 p[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    const glm::vec2 uv[4] = {{uvLo.x, uvLo.y}, {uvLo.x, uvHi.y}, {uvHi.x, uvHi.y}, {uvHi.x, uvLo.y}};
    AddQuad(p, uv, color);
}

void Graphic::Reflect(Fields& f) {
    f("color", color)("raycastTarget", raycastTarget);
    ReserveMeshRoom();
}

void Graphic::ReserveMeshRoom() {
    // Room for a plain or filled image with a shadow, taken when the fields are
    // set (a load, a pool's copy): a graphic first shown during a drive (a part
    // button's fill, a screen coming up) then builds its mesh without a heap
    // block. Texts grow theirs once to their longest line.
    constexpr std::size_t kVertices = 8;
    if (mesh_.vertices.capacity() >= kVertices) return;
    mesh_.vertices.reserve(kVertices);
    mesh_.indices.reserve(kVertices / 4 * 6 + 6);
    placed_.reserve(2 * kVertices);
    meshKey_.Reserve(kKeyRoom);
    placedKey_.Reserve(kKeyRoom);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = MultiplyColors(color, tint_);
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    RectTransform* rect = rectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

void Shadow::Reflect(Fields& f) {
    f("effectColor", effectColor)("effectDistance", effectDistance)("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace engine
