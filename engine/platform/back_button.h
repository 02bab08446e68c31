#pragma once
// The phone's back button; on a desktop, Escape. The host presses it between
// frames and the game decides what it means (close the open page, leave the
// level for the menu...).
#include "engine/core/event.h"

namespace engine {

struct BackButton {
    static inline Event<> Pressed;
    static void Press() { Pressed.Invoke(); }
};

}  // namespace engine
