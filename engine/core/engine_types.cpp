#include "engine/core/type_registry.h"
#include "engine/render/mesh_filter.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    // Each engine module adds its component and asset kinds here.
    registry.AddComponent<MeshFilter>("MeshFilter");
}

}  // namespace engine
