#pragma once
// Aims input scripts at interface objects: the centre of an object's screen
// rect while it is active under a canvas. Other objects go to the fallback
// locator (one that projects world objects through the camera, say); without
// one they are found but have no known position.
#include "engine/platform/script_player.h"

namespace engine {

class World;

class UiScreenLocator : public ScreenLocator {
public:
    // Both must outlive the locator.
    explicit UiScreenLocator(World& world, const ScreenLocator* fallback = nullptr)
        : world_(world), fallback_(fallback) {}
    ScreenLocation Locate(std::string_view path) const override;

private:
    World& world_;
    const ScreenLocator* fallback_;
};

}  // namespace engine
