#include "engine/core/type_registry.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/trail_renderer.h"

namespace engine {

// The effects module's authored kinds; called from RegisterEngineTypes.
void RegisterEffectsTypes(TypeRegistry& registry) {
    registry.AddComponent<ParticleSystem>("ParticleSystem");
    registry.AddComponent<TrailRenderer>("TrailRenderer");
}

}  // namespace engine
