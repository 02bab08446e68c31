/*
 * Binds skin records to their saved state, and finds databases in the authored list by run-time
 * type or by address.
 */
#include "game/economy/skin_data.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/hash.h"

namespace Kestova {

void AbstractSkinData::Initialise(const AbstractSkinsDatabase* provider) const {
    save_ = GetSave<SkinSave>(id);
    hash_ = engine::StringHash(id);
    skinsProvider_ = provider;
}

const AbstractSkinsDatabase* SkinsHandler::GetSkinsProvider(std::type_index providerType) const {
    // typeid of the dereferenced pointer gives the concrete class, and the match is exact: asking
    // for a base class finds nothing.
    for (const AbstractSkinsDatabase* provider : skinProviders)
        if (provider && std::type_index(typeid(*provider)) == providerType) return provider;
    return nullptr;
}

bool SkinsHandler::HasSkinsProvider(const AbstractSkinsDatabase* provider) const {
    return provider && std::find(skinProviders.begin(), skinProviders.end(), provider) != skinProviders.end();
}

}  // namespace Kestova
