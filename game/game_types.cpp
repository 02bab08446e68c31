#include "game/game_types.h"

#include "engine/core/type_registry.h"

namespace Kestova {

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::Get();
    (void)registry;
}

}  // namespace Kestova
