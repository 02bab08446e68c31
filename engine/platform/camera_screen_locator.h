#pragma once
// Aims input scripts at world objects: where the main camera shows them, in
// pixels from the top-left. The point is the centre of the object's mesh or
// sprite bounds (its position when it has neither); objects behind the camera
// or inactive are found but have no known position.
#include "engine/platform/script_player.h"

namespace engine {

class World;

class CameraScreenLocator : public ScreenLocator {
public:
    explicit CameraScreenLocator(World& world) : world_(world) {}  // the world must outlive the locator
    ScreenLocation Locate(std::string_view path) const override;

private:
    World& world_;
};

}  // namespace engine
