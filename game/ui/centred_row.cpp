#include "game/ui/centred_row.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"

namespace Kestova {

void CentredRow::Reflect(engine::Fields& f) { f("spacing", spacing)("backing", backing)("padding", padding); }

void CentredRow::Layout() {
    auto* own = dynamic_cast<engine::RectTransform*>(&transform());
    if (!own) return;
    engine::RectTransform* back = backing.Get();
    // Two passes over the children instead of a list of them: this runs every frame and takes no heap block.
    const auto inRow = [back](engine::Transform* child) -> engine::RectTransform* {
        auto* rect = dynamic_cast<engine::RectTransform*>(child);
        return rect && rect != back && rect->object().activeSelf() ? rect : nullptr;
    };
    float total = 0.0f, top = -1e9f, bottom = 1e9f;
    int count = 0;
    for (engine::Transform* child : own->children())
        if (engine::RectTransform* rect = inRow(child)) {
            ++count;
            total += rect->rect().width;
        }
    if (count == 0) {
        if (back && back->object().activeSelf()) back->object().SetActive(false);
        return;
    }
    total += spacing * static_cast<float>(count - 1);
    const float width = own->rect().width;
    float left = (width - total) * 0.5f;  // from the rect's left edge
    for (engine::Transform* child : own->children()) {
        engine::RectTransform* rect = inRow(child);
        if (!rect) continue;
        const float w = rect->rect().width;
        // Where the child's pivot must be, relative to the point its anchor names.
        const float pivotX = left + rect->pivot().x * w - rect->anchorMin().x * width;
        if (rect->anchoredPosition().x != pivotX) rect->SetAnchoredPosition({pivotX, rect->anchoredPosition().y});
        left += w + spacing;
        const engine::LocalRect r = rect->rect();
        // The child's vertical extent in the row rect's space, y up from its bottom.
        const float base = rect->anchorMin().y * own->rect().height + rect->anchoredPosition().y;
        top = std::max(top, base + r.y + r.height);
        bottom = std::min(bottom, base + r.y);
    }
    if (!back) return;
    if (!back->object().activeSelf()) back->object().SetActive(true);
    // Anchored at the row's bottom-left corner with its pivot there too, so size and place are plain.
    const glm::vec2 zero(0.0f);
    if (back->anchorMin() != zero || back->anchorMax() != zero) back->SetAnchors(zero, zero);
    if (back->pivot() != zero) back->SetPivot(zero);
    const glm::vec2 size(total + 2.0f * padding.x, top - bottom + 2.0f * padding.y);
    const glm::vec2 place((width - total) * 0.5f - padding.x, bottom - padding.y);
    if (back->sizeDelta() != size) back->SetSizeDelta(size);
    if (back->anchoredPosition() != place) back->SetAnchoredPosition(place);
}

}  // namespace Kestova
