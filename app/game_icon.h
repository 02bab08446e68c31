#pragma once
// The game's icon: a little vehicle on a cardboard track under a coin, on a
// rounded tile. Drawn from the engine's procedural shapes, so no image file is
// committed; tools/render_icon writes it for the package and the window host
// shows it as the window's icon.
#include <cstdint>
#include <vector>

namespace kestova_app {

// size x size RGBA8 pixels (straight alpha), row 0 at the top; size is clamped to 16..1024.
std::vector<std::uint8_t> DrawGameIcon(int size);

}  // namespace kestova_app
