#pragma once
// Effects on the graphics of one object and what is under it:
//   Shadow    draws the object's graphics again behind them, offset and in one colour
//   RectMask  clips the object's graphics and everything under it to its rect
//             (drawing and pointer input); rotation is ignored, the clip is the
//             rect's screen bounds
#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Shadow : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // Reference pixels, y up: (2, -2) is right and down.
    glm::vec2 effectDistance{2.0f, -2.0f};
    // The shadow's alpha times the graphic's (fades with it); else times the groups' alpha only.
    bool useGraphicAlpha = true;

    void Reflect(Fields& f) override;
};

class RectMask : public Component {};

}  // namespace engine
