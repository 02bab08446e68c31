#pragma once
// Picks the host for the options and runs the game in it: a window (SDL2 +
// OpenGL) unless --headless, falling back to headless when no window can be
// opened; headless runs draw offscreen when a script takes a screenshot.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/host_options.h"

namespace engine {

class World;

// A square picture for the window's title bar and task switcher.
struct WindowIcon {
    int size = 0;                    // pixels a side; 0: none
    std::vector<std::uint8_t> rgba;  // size * size RGBA8, row 0 at the top
};

struct GameHooks {
    // Fills the world (first scene) before the first frame; false when the game
    // cannot start (its first scene is missing or broken): the run ends at once.
    std::function<bool(World&)> start;
    std::function<void()> save;         // called once on the way out (the save store's Save())
    WindowIcon icon;                    // shown by the window host
};

// Runs until the options' limit, a quit or a script error; returns the process
// exit code: 0 on a clean run, 1 when the script could not be loaded, stopped on
// an error, the game could not start, or the recording could not be written.
int RunHost(const HostOptions& options, const GameHooks& game);

// Where the save file lives without --save-dir: SDL's per-user folder
// (SDL_GetPrefPath, ~/.local/share/kestova/kestova on Linux); where SDL cannot
// give one, $XDG_DATA_HOME/kestova, else ~/.local/share/kestova; empty when
// neither variable is set.
std::filesystem::path DefaultSaveDirectory();

}  // namespace engine
