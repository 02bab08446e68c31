/*
 * Registers one asset type and three component types with the registry it is given, each under a
 * string equal to its class name; it keeps no state.
 */
#include "engine/core/type_registry.h"
#include "engine/platform/ad_dummy_controller.h"
#include "engine/platform/ad_showcase.h"
#include "engine/platform/loading_screen.h"
#include "engine/platform/monetization_settings.h"

namespace engine {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.AddAsset<MonetizationSettings>("MonetizationSettings");
    registry.AddComponent<AdDummyController>("AdDummyController");
    registry.AddComponent<LoadingScreen>("LoadingScreen");
    registry.AddComponent<AdShowcase>("AdShowcase");
}

}  // namespace engine
