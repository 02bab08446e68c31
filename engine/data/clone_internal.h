#pragma once
// The copier behind engine::Instantiate, for loaders that place template
// copies into a file being built and awaken everything at the end.
#include <optional>

#include "engine/core/scene_object.h"

namespace engine {

// Deep copy of source under parent (scene root when null) in world, with
// references inside the copy re-pointed to it; runs no hook: the caller calls
// world.Awaken on the copy (or on an ancestor) once it is ready. Null when the
// copy cannot be made (logged). rootActive, when given, replaces the source
// root's active flag before any component is attached, so it costs no hook.
SceneObject* CopyHierarchy(const SceneObject& source, Transform* parent, World& world,
                           std::optional<bool> rootActive = std::nullopt);

}  // namespace engine
