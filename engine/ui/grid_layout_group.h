#pragma once
// Lays the active children of its rect out in a grid of equal cells, from the
// top-left corner: cells of cellSize (reference pixels), spacing between
// them, padding inside the rect's edges. With constraint "fixedRowCount" the
// grid has constraintCount rows and as many columns as it needs (a list that
// scrolls sideways); "fixedColumnCount" the other way round. startAxis
// "vertical" fills each column top to bottom before the next one,
// "horizontal" each row left to right.
//
// The grid places its children (anchored at the rect's top-left, pivot in
// the middle of the cell, size of the cell) every late update, and at once through Layout()
// for code that just filled it. It does not resize its own rect: the owner
// does (a scroll view's content is as wide as its owner says).
//
//   {"type": "GridLayoutGroup", "cellSize": [300, 300], "spacing": [30, 30],
//    "padding": {"left": 30, "right": 30, "top": 20, "bottom": 20},
//    "startAxis": "vertical", "constraint": "fixedRowCount", "constraintCount": 2}
#include <cstdint>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

#include "engine/core/component.h"

namespace engine {

// Inner margins of a rect, reference pixels.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    void Reflect(Fields& f);
};

enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    RectOffset padding;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    std::int32_t constraintCount = 2;  // rows or columns, at least 1

    void Reflect(Fields& f) override;

    // Places the active children now.
    void Layout();
    // Rows and columns the grid needs for `count` cells; a flexible grid fits
    // as many columns as its width takes.
    glm::ivec2 ColumnsAndRows(int count) const;
    // Where the cell at `index` sits: its top-left corner relative to the
    // rect's top-left, x right and y down, reference pixels.
    glm::vec2 CellOffset(int index, int count) const;

protected:
    void OnLateUpdate() override { Layout(); }
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<GridAxis> {
    static constexpr std::pair<GridAxis, const char*> values[] = {{GridAxis::Horizontal, "horizontal"},
                                                                  {GridAxis::Vertical, "vertical"}};
};
template <>
struct EnumNames<GridConstraint> {
    static constexpr std::pair<GridConstraint, const char*> values[] = {
        {GridConstraint::Flexible, "flexible"},
        {GridConstraint::FixedColumnCount, "fixedColumnCount"},
        {GridConstraint::FixedRowCount, "fixedRowCount"}};
};

}  // namespace engine
