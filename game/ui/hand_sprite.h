#pragma once
// The pointing hand of the first-run hints, painted by code (no image file is
// committed): a cartoon hand seen from the back, index finger out and tilted
// up-left, a cuff at the wrist, a dark outline and a soft drop shadow so it
// reads over the room, the tray and the buttons alike.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/color.h"

namespace engine {
class Texture;
}

namespace Kestova {

struct HandColors {
    engine::Color skin{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color shade{0.93f, 0.87f, 0.82f, 1.0f};  // the side turned away from the light
    engine::Color outline{0.23f, 0.16f, 0.12f, 1.0f};
    engine::Color cuff{0.25f, 0.66f, 0.96f, 1.0f};
};

class HandSprite {
public:
    HandSprite() = delete;

    // size x size pixels (clamped to 32..1024), row 0 at the top. Never null.
    static std::shared_ptr<engine::Texture> Draw(int size, const HandColors& colors);
    // The point the fingertip touches, as a pivot: fractions of the sprite
    // from its bottom-left, y up. Placing the image's pivot here puts the
    // fingertip on the image's position.
    static glm::vec2 Fingertip();
};

}  // namespace Kestova
