#pragma once
// Sets up what the game needs around the host (save store, first scene) and runs it.
#include "engine/platform/host_options.h"

namespace kestova_app {

// Returns the process exit code (see engine::RunHost).
int RunGame(const engine::HostOptions& options);

}  // namespace kestova_app
