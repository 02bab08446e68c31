// The engine's modules, each registering its own component and asset kinds.
// It lives at the engine's root, above every module, so that core/ (whose
// TypeRegistry calls RegisterEngineTypes when it is made) needs none of them.
#include "engine/core/type_registry.h"

namespace engine {

void RegisterPhysics2DTypes(TypeRegistry& registry);  // engine/physics2d/physics2d_types.cpp
void RegisterPhysics3DTypes(TypeRegistry& registry);  // engine/physics3d/physics3d_types.cpp
void RegisterRenderTypes(TypeRegistry& registry);     // engine/render/render_types.cpp
void RegisterUiTypes(TypeRegistry& registry);         // engine/ui/ui_types.cpp
void RegisterAudioTypes(TypeRegistry& registry);      // engine/audio/audio_types.cpp
void RegisterEffectsTypes(TypeRegistry& registry);    // engine/effects/effects_types.cpp
void RegisterAnimTypes(TypeRegistry& registry);       // engine/anim/anim_types.cpp
void RegisterPlatformTypes(TypeRegistry& registry);   // engine/platform/platform_types.cpp

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterPhysics2DTypes(registry);
    RegisterPhysics3DTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterEffectsTypes(registry);
    RegisterAnimTypes(registry);
    RegisterPlatformTypes(registry);
}

}  // namespace engine
