#include "game/game_types.h"

#include "engine/core/type_registry.h"
#include "game/core/pool_scene_holder.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/level_database.h"

namespace Kestova {

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.AddAsset<LevelDatabase>("LevelDatabase");
    registry.AddAsset<Level>("Level");
    registry.AddAsset<RoverPart>("RoverPart");
    registry.AddComponent<SavableItem>("SavableItem");
    registry.AddAsset<CurrenciesDatabase>("CurrenciesDatabase");
    registry.AddAsset<CurrencyInitModule>("CurrencyInitModule");
    registry.AddComponent<PoolSceneHolder>("PoolSceneHolder");
}

}  // namespace Kestova
