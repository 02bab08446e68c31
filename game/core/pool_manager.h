#pragma once
// Static registry of pools by name. It holds pointers to pools, never owns
// them: whoever created a pool takes it down with DestroyPool. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ipool.h"

namespace engine {
class Transform;
}

namespace Kestova {

class PoolManager {
public:
    // Name of pooled copies: pool name and creation index ("Coin e0").
    static constexpr std::string_view OBJECT_FORMAT = "{0} e{1}";
    // Parent restored for pools without container: the scene root.
    static constexpr engine::Transform* DEFAULT_CONTAINER = nullptr;

    // Registers the pool under the hash of its name; called by IPool::Init.
    static void AddPool(IPool* pool);
    // The pool registered under the name's hash; logs and returns null if none.
    static IPool* GetPoolByName(std::string_view poolName);
    // Whether a pool with the name's hash is registered; never logs.
    static bool HasPool(std::string_view name);
    static bool PoolExists(std::string_view name) { return HasPool(name); }
    // Clears the pool and unregisters it; the pool object itself stays with its owner.
    static void DestroyPool(IPool* pool);
    // Takes every lent object back (re-parenting it), pools in registration order.
    static void ReturnToPool();

    static engine::Transform* GetContainer(engine::Transform* poolContainer) { return poolContainer; }
    static std::string FormatName(std::string_view name, int elementIndex);

    // Registered pools in registration order (valid until the next registry change).
    static const std::vector<IPool*>& Pools();

    // For pools going away or moving in memory without DestroyPool: drops or
    // re-points the entry only when it is this very pool.
    static void Forget(const IPool* pool);
    static void Relocate(const IPool* from, IPool* to);
};

}  // namespace Kestova
