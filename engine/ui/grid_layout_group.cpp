/*
 * Arranges active children in equal cells. Layout counts the children that take part, CellOffset
 * turns each one's index into a column and row using the grid size from ColumnsAndRows, and the
 * result is written to the child's rect transform only if it differs.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RectOffset::Reflect(Fields& f) { f("left", left)("right", right)("top", top)("bottom", bottom); }

void GridLayoutGroup::Reflect(Fields& f) {
    f("cellSize", cellSize)("spacing", spacing)("padding", padding)("startAxis", startAxis);
    f("constraint", constraint)("constraintCount", constraintCount);
}

// Returns columns in x and rows in y. perLine divides rounding up: 7 cells in 2 fixed rows need (7
// + 1) / 2 = 4 columns.
glm::ivec2 GridLayoutGroup::ColumnsAndRows(int count) const {
    count = std::max(count, 0);
    const int fixed = std::max<int>(constraintCount, 1);
    auto perLine = [](int n, int lines) { return lines > 0 ? (n + lines - 1) / lines : 0; };
    switch (constraint) {
        case GridConstraint::FixedRowCount: return {perLine(count, fixed), std::min(count, fixed)};
        case GridConstraint::FixedColumnCount: return {std::min(count, fixed), perLine(count, fixed)};
        case GridConstraint::Flexible: break;
    }
    auto* rect = dynamic_cast<const RectTransform*>(&transform());
    const float width = rect ? rect->size().x - padding.left - padding.right : cellSize.x;
    // The last column has no spacing after it, so one spacing is added to the width first: 320
    // wide with cells of 100 and spacing 10 gives 330 / 110 = 3. At least one column is kept
    // however narrow the rect is.
    const int columns = std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
    return {std::min(count, columns), perLine(count, columns)};
}

glm::vec2 GridLayoutGroup::CellOffset(int index, int count) const {
    const glm::ivec2 grid = ColumnsAndRows(count);
    int column = 0, row = 0;
    if (startAxis == GridAxis::Vertical) {
        // An empty grid reports 0 rows, which must not reach the division; the same holds for
        // columns below.
        const int rows = std::max(grid.y, 1);
        column = index / rows;
        // Index 5 in 2 rows is column 2, row 1. With cells of 300, spacing 30, left padding 30 and
        // top padding 20 its corner is at (690, 350).
        row = index % rows;
    } else {
        const int columns = std::max(grid.x, 1);
        row = index / columns;
        column = index % columns;
    }
    return {padding.left + static_cast<float>(column) * (cellSize.x + spacing.x),
            padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)};
}

void GridLayoutGroup::Layout() {
    // The total is needed before the first cell is placed, since the grid's shape depends on it.
    // This test must match the one in the second loop; skipped children leave no gap.
    int count = 0;
    for (Transform* child : transform().children())
        if (child->object().activeSelf() && dynamic_cast<RectTransform*>(child)) ++count;
    int index = 0;
    const glm::vec2 topLeft(0.0f, 1.0f), centre(0.5f, 0.5f);
    for (Transform* child : transform().children()) {
        auto* cell = dynamic_cast<RectTransform*>(child);
        if (!cell || !child->object().activeSelf()) continue;
        const glm::vec2 offset = CellOffset(index++, count);
        // Pivot in the cell's middle, so a pressed cell scales about its centre.
        const glm::vec2 position(offset.x + cellSize.x * 0.5f, -(offset.y + cellSize.y * 0.5f));
        // Only a change re-lays the cell out: most frames nothing moved.
        if (cell->anchorMin() != topLeft || cell->anchorMax() != topLeft || cell->pivot() != centre ||
            cell->sizeDelta() != cellSize || cell->anchoredPosition() != position)
            cell->SetLayout(topLeft, topLeft, centre, cellSize, position);
    }
}

}  // namespace engine
