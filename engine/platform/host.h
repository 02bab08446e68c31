#pragma once
// Picks the host for the options and runs the game in it. The window host comes
// with rendering; until then every run is headless.
#include <filesystem>
#include <functional>

#include "engine/platform/host_options.h"

namespace engine {

class World;

struct GameHooks {
    std::function<void(World&)> start;  // fills the world (first scene) before the first frame
    std::function<void()> save;         // called once on the way out (the save store's Save())
};

// Runs until the options' limit, a quit or a script error; returns the process
// exit code: 0 on a clean run, 1 when the script could not be loaded, stopped on
// an error, or the recording could not be written.
int RunHost(const HostOptions& options, const GameHooks& game);

// Where the save file lives without --save-dir: $XDG_DATA_HOME/kestova, else
// ~/.local/share/kestova (the place the window host's platform layer uses on
// Linux); empty when neither variable is set.
std::filesystem::path DefaultSaveDirectory();

}  // namespace engine
