// The active-flag variant of Instantiate, on top of the authored-data copier.
// A file of its own so that only code making such copies needs the copier linked.
#include "engine/core/world.h"
#include "engine/data/clone_internal.h"

namespace engine {

SceneObject* Instantiate(const SceneObject& source, Transform* parent, World* world, bool active) {
    if (!world) world = parent ? &parent->object().world() : World::Current();
    if (!world) return Instantiate(source, parent, nullptr);  // reports the missing world
    // The flag is set before any component is attached: an inactive copy
    // receives no hook until it is activated.
    SceneObject* copy = CopyHierarchy(source, parent, *world, active);
    if (copy) world->Awaken(*copy);
    return copy;
}

}  // namespace engine
