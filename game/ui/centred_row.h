#pragma once
// Keeps the active children of its rect in one row centred across it, in
// hierarchy order, `spacing` reference pixels apart (each child keeps its
// size, anchors and y): a row of two part buttons or two tray slots sits in
// the middle of the screen instead of at the left. An optional backing rect
// (a child of the same rect, left out of the row) is stretched behind the
// row, `padding` around it, and shown only while the row has a child.
// Runs every late update, so children switched on or off in a frame are in
// place before it is drawn.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace Kestova {

class CentredRow : public engine::Component {
public:
    float spacing = 16.0f;                           // reference pixels between children
    engine::Ref<engine::RectTransform> backing;      // may be empty
    glm::vec2 padding{16.0f, 16.0f};                 // reference pixels around the row

    void Reflect(engine::Fields& f) override;
    // Places the children now (also done every late update).
    void Layout();

protected:
    void OnLateUpdate() override { Layout(); }
};

}  // namespace Kestova
