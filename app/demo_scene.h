#pragma once
// A small scene built in code that shows the loop running until the game's own
// scenes load: one object whose component counts frames and fixed steps.
namespace engine {
class World;
}

namespace kestova_app {

// Adds the "Demo" object; it logs "frames 120, fixed steps 100, time 2.00 s" when the run ends.
void BuildDemoScene(engine::World& world);

}  // namespace kestova_app
