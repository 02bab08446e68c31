#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"

namespace engine {

// The animation module's authored kinds; called from RegisterEngineTypes.
void RegisterAnimTypes(TypeRegistry& registry) {
    registry.AddComponent<Animator>("Animator");
    registry.AddAsset<AnimationClip>("AnimationClip");
}

}  // namespace engine
