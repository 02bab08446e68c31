#pragma once
// A textured quad in the world: in its object's x-y plane, facing the camera
// (-z), size in world units around the pivot. Unlit and alpha blended, drawn
// from both sides; row 0 of the sprite texture is its top edge. The game
// animates a mount-point marker through size and color.
#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Texture;

class SpriteRenderer : public Component {
public:
    const Texture* sprite = nullptr;  // null: a plain quad of color
    Color color = Color::White();
    glm::vec2 size{1.0f, 1.0f};   // world units
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 of the size, from the bottom-left; the object's origin sits there

    void Reflect(Fields& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderSystem;
    std::size_t systemIndex_ = 0;
};

}  // namespace engine
