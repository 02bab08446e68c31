/*
 * Turns SDL mouse and touch events into one stream of pointer events on the logical screen.
 * Translate keeps the mouse and a finger from driving at once: whichever is down shuts the other
 * out until its release. Both kinds of position end in WindowToScreenPixels, which undoes the
 * scaling and centring of the picture.
 */
#include "engine/platform/window_pointer.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

glm::vec2 WindowToScreenPixels(glm::vec2 p, glm::ivec2 window, glm::ivec2 logical) {
    if (window.x <= 0 || window.y <= 0) return {0.0f, 0.0f};
    // The smaller ratio makes the whole picture fit. A 1080x1920 screen in a 1920x1080 window gets
    // scale 0.5625 and is shown 607.5 wide with bars of 656.25, so a click at (960, 540) maps to
    // (540, 960).
    float scale = std::min(static_cast<float>(window.x) / static_cast<float>(logical.x),
                           static_cast<float>(window.y) / static_cast<float>(logical.y));
    glm::vec2 shown = glm::vec2(logical) * scale;
    glm::vec2 offset = (glm::vec2(window) - shown) * 0.5f;
    glm::vec2 s = (p - offset) / scale;
    return glm::clamp(s, glm::vec2(0.0f), glm::vec2(logical));
}

std::optional<PointerEvent> WindowPointer::Translate(const SDL_Event& e, glm::ivec2 window, glm::ivec2 logical) {
    auto at = [&](float x, float y) { return WindowToScreenPixels({x, y}, window, logical); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse press; dropping those keeps one tap from
            // making two presses.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !finger_) {
                mouseDown_ = true;
                return PointerEvent{PointerPhase::Down, at(static_cast<float>(e.button.x), static_cast<float>(e.button.y))};
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                return PointerEvent{PointerPhase::Drag, at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))};
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                return PointerEvent{PointerPhase::Up, at(static_cast<float>(e.button.x), static_cast<float>(e.button.y))};
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are 0..1 of the window.
            const glm::vec2 p = at(e.tfinger.x * static_cast<float>(window.x), e.tfinger.y * static_cast<float>(window.y));
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN && !finger_ && !mouseDown_) {
                finger_ = id;
                return PointerEvent{PointerPhase::Down, p};
            }
            // Only the finger that made the Down may drag or release, so lifting a second finger
            // cannot end the first one's drag.
            if (finger_ && *finger_ == id) {
                if (e.type == SDL_FINGERMOTION) return PointerEvent{PointerPhase::Drag, p};
                if (e.type == SDL_FINGERUP) {
                    finger_.reset();
                    return PointerEvent{PointerPhase::Up, p};
                }
            }
            break;
        }
        default: break;
    }
    return std::nullopt;
}

}  // namespace engine
