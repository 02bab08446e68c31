/*
 * Turns a pointer phase into its lower-case word; a value outside the enum yields "?".
 */
#include "engine/platform/pointer.h"

namespace engine {

const char* PointerPhaseName(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Down: return "down";
        case PointerPhase::Drag: return "drag";
        case PointerPhase::Up: return "up";
    }
    return "?";
}

}  // namespace engine
