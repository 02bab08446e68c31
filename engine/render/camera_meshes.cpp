/*
 * Finds a camera's mesh by the camera's address, adding one on first use; meshes are
 * heap-allocated, so growing slots_ leaves earlier references valid.
 */
#include "engine/render/camera_meshes.h"

#include <algorithm>

namespace engine {

Mesh& CameraMeshes::For(const Camera& camera) {
    auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.camera == &camera; });
    if (slot != slots_.end()) return *slot->mesh;
    slots_.push_back({&camera, std::make_unique<Mesh>()});
    return *slots_.back().mesh;
}

}  // namespace engine
