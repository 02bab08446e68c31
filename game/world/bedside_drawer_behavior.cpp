/*
 * Gives each drawer that is set a fresh random local z on every Init.
 */
#include "game/world/bedside_drawer_behavior.h"

#include "engine/data/fields.h"
#include "game/world/world_random.h"

namespace Kestova {

void BedsideDrawerBehavior::Reflect(engine::Fields& f) {
    f("upperShelf", upperShelf)("lowerShelf", lowerShelf)("min", min)("max", max);
}

void BedsideDrawerBehavior::Init() {
    for (engine::Transform* shelf : {upperShelf.Get(), lowerShelf.Get()}) {
        if (!shelf) continue;
        glm::vec3 p = shelf->localPosition();
        // Drawn inside the loop, so the two drawers open independently of each other.
        p.z = WorldRandom::Range(min, max);
        shelf->SetLocalPosition(p);
    }
}

}  // namespace Kestova
