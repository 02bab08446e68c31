// The active-flag variant of Instantiate, on top of the authored-data copier.
// A file of its own so that only code making such copies needs the copier linked.
#include "engine/core/world.h"

namespace engine {

SceneObject* Instantiate(const SceneObject& source, Transform* parent, World* world, bool active) {
    World* target = world ? world : World::Current();
    if (!target) return Instantiate(source, parent, world);  // the copier reports it
    ++target->awakenHold_;
    SceneObject* copy = Instantiate(source, parent, target);
    --target->awakenHold_;
    if (!copy) return nullptr;
    // Nothing was created yet, so deactivating runs no hook; activating runs
    // them now, and Awaken covers a copy that was already active.
    copy->SetActive(active);
    target->Awaken(*copy);
    return copy;
}

}  // namespace engine
