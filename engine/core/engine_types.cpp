#include "engine/core/type_registry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    // Each engine module adds its component and asset kinds here.
    (void)registry;
}

}  // namespace engine
