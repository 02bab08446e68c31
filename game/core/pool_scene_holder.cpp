/*
 * Runs Init on each declared pool and later passes those same pools to DestroyPool.
 */
#include "game/core/pool_scene_holder.h"

namespace Kestova {

void PoolSceneHolder::OnCreated() {
    for (Pool& pool : pools) pool.Init();
}

void PoolSceneHolder::OnDestroyed() {
    for (Pool& pool : pools) PoolManager::DestroyPool(&pool);
}

}  // namespace Kestova
