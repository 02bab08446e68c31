/*
 * Keeps one SDL game controller open and sends it rumble requests. Open starts SDL's controller
 * subsystem and searches for a pad, Play needs that pad, and Close releases both. The state is
 * file-wide, so all callers share the same controller.
 */
#include "engine/platform/controller_rumble.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {
SDL_GameController* controller = nullptr;
bool subsystemStarted = false;
}  // namespace

bool ControllerRumble::Open() {
    if (controller) return true;
    // The subsystem stays started when no pad is found, so a later Open only repeats the search.
    if (!subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            LogInfo(Format("[Rumble] No game controller support: {0}", SDL_GetError()));
            return false;
        }
        subsystemStarted = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (!candidate) continue;
        if (SDL_GameControllerHasRumble(candidate)) {
            controller = candidate;
            return true;
        }
        SDL_GameControllerClose(candidate);
    }
    return false;
}

bool ControllerRumble::IsOpen() { return controller != nullptr; }

std::string ControllerRumble::ControllerName() {
    const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
    return name ? name : "";
}

bool ControllerRumble::Play(int milliseconds, float strength) {
    if (!controller || milliseconds <= 0) return false;
    // Clamped before scaling, so the result fits 16 bits: 0.5 gives 32767, and 1.5 counts as 1 and
    // gives 65535.
    auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    return SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(milliseconds)) == 0;
}

void ControllerRumble::Close() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    subsystemStarted = false;
}

}  // namespace engine
