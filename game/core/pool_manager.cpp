/*
 * Pools are kept twice: in a map from name hash to pool for lookups, and in a vector that
 * remembers registration order for sweeps. AddPool writes both or neither, and DestroyPool, Forget
 * and Relocate touch both, so the two stay in step. DestroyPool finds its map entry through the
 * pool's name, while Forget and Relocate compare addresses alone and call nothing on the pool.
 */
#include "game/core/pool_manager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"

namespace Kestova {

namespace {

// Function-local so both start empty the first time the registry is used,
// whatever the order of static initialisation.
struct Registry {
    std::vector<IPool*> poolsList;
    std::unordered_map<std::int32_t, IPool*> poolsDictionary;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// A pool that is not in the list is left alone, so one that AddPool turned down can still be
// destroyed or forgotten. Erasing keeps the order of the rest.
void EraseFromList(std::vector<IPool*>& list, const IPool* pool) {
    auto it = std::find(list.begin(), list.end(), pool);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void PoolManager::AddPool(IPool* pool) {
    if (!pool) {
        engine::LogError("[Pool]: Attempted to add a null pool reference. Please ensure a valid IPool instance is provided.");
        return;
    }
    Registry& r = State();
    std::int32_t key = engine::StringHash(pool->Name());
    // The hash is the whole key: a different name with an equal hash is turned down too, and the
    // pool registered first stays.
    if (r.poolsDictionary.count(key) != 0) {
        engine::LogError("[Pool] Adding a new pool failed. Name \"" + pool->Name() + "\" already exists.");
        return;
    }
    r.poolsDictionary.emplace(key, pool);
    r.poolsList.push_back(pool);
}

IPool* PoolManager::GetPoolByName(std::string_view poolName) {
    Registry& r = State();
    auto it = r.poolsDictionary.find(engine::StringHash(poolName));
    if (it == r.poolsDictionary.end()) {
        engine::LogError("[Pool] Not found pool with name: '" + std::string(poolName) + "'");
        return nullptr;
    }
    return it->second;
}

bool PoolManager::HasPool(std::string_view name) {
    return State().poolsDictionary.count(engine::StringHash(name)) != 0;
}

void PoolManager::DestroyPool(IPool* pool) {
    if (!pool) {
        engine::LogError(
            "[Pool]: Attempted to destroy a null pool reference. Please ensure a valid IPool instance is provided.");
        return;
    }
    // Cleared while still registered, so code that Clear sets off can still look the pool up.
    pool->Clear();
    Registry& r = State();
    // Only the pool's own entry goes: a same-named pool that never got
    // registered must not unregister the one that did.
    auto it = r.poolsDictionary.find(engine::StringHash(pool->Name()));
    if (it != r.poolsDictionary.end() && it->second == pool) r.poolsDictionary.erase(it);
    EraseFromList(r.poolsList, pool);
}

void PoolManager::ReturnToPool() {
    // A reference, not a copy: size() is read again on each pass, so a pool registered during the
    // loop is reached too.
    const std::vector<IPool*>& list = State().poolsList;
    // Index loop: a hook run by a deactivation may register or destroy pools.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->ReturnToPoolEverything(true);
}

std::string PoolManager::FormatName(std::string_view name, int elementIndex) {
    return engine::Format(OBJECT_FORMAT, name, elementIndex);
}

const std::vector<IPool*>& PoolManager::Pools() { return State().poolsList; }

void PoolManager::Forget(const IPool* pool) {
    Registry& r = State();
    std::erase_if(r.poolsDictionary, [pool](const auto& entry) { return entry.second == pool; });
    EraseFromList(r.poolsList, pool);
}

// Key and place in the order stay as they were, so the moved pool answers to the same name.
void PoolManager::Relocate(const IPool* from, IPool* to) {
    Registry& r = State();
    for (auto& [key, pool] : r.poolsDictionary)
        if (pool == from) pool = to;
    // The const_cast only gives both values one type, as std::replace requires; from is compared,
    // never written through.
    std::replace(r.poolsList.begin(), r.poolsList.end(), const_cast<IPool*>(from), to);
}

}  // namespace Kestova
