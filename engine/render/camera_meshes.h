#pragma once
// Meshes that a draw-item source rebuilds for each camera every frame (a
// trail's ribbon faces the camera, a particle system's quads are sorted for
// it). One per camera that looked, kept so their storage is reused: a steady
// effect allocates nothing. A mesh stays valid until the next call for the
// same camera, so a frame can be drawn after it was built.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class Camera;

class CameraMeshes {
public:
    Mesh& For(const Camera& camera);

private:
    struct Slot {
        const Camera* camera = nullptr;
        std::unique_ptr<Mesh> mesh;
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
