#include "engine/core/type_registry.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/texture.h"

namespace engine {

// The drawing module's authored kinds; called from RegisterEngineTypes.
void RegisterRenderTypes(TypeRegistry& registry) {
    registry.AddComponent<MeshFilter>("MeshFilter");
    registry.AddAsset<Texture>("Texture");
}

}  // namespace engine
