#pragma once
// The window's pointer: the left mouse button and the first finger become
// pointer events on the logical screen (--screen), wherever the picture sits
// in the window. Mouse positions are in window coordinates, which on a
// high-DPI screen are not drawable pixels: mapping through the window's size
// keeps a tap where it was drawn at any drawable size.
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/platform/pointer.h"

union SDL_Event;

namespace engine {

// Where a window point (window coordinates, top-left origin) falls on the
// logical screen shown letterboxed in a window of windowSize; points on the
// bars are clamped to the screen's edge.
glm::vec2 WindowToScreenPixels(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 logicalScreen);

class WindowPointer {
public:
    // The pointer event an SDL event makes, if any: a mouse press, drag or
    // release, or the driving finger's; a second finger or the mouse while a
    // finger drives (and the other way round) make none.
    std::optional<PointerEvent> Translate(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 logicalScreen);

private:
    bool mouseDown_ = false;
    std::optional<std::int64_t> finger_;  // the finger that drives the pointer
};

}  // namespace engine
