#pragma once
// Pointer input as the interface layer receives it: one pointer (mouse or first
// finger), positions in screen pixels from the top-left corner of the screen.
// Hosts and script playback produce events; the interface toolkit consumes them
// through PointerSink.
#include <glm/vec2.hpp>

namespace engine {

enum class PointerPhase { Down, Drag, Up };

const char* PointerPhaseName(PointerPhase phase);  // "down", "drag", "up"

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f, 0.0f};  // screen pixels, from the top-left, y down

    bool operator==(const PointerEvent&) const = default;
};

// Receives pointer events in the order they happen, during the frame's input
// stage (before the frame's fixed steps and updates).
class PointerSink {
public:
    virtual ~PointerSink() = default;
    virtual void OnPointerEvent(const PointerEvent& event) = 0;
};

}  // namespace engine
