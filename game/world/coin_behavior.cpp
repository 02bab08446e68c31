#include "game/world/coin_behavior.h"

#include "engine/data/fields.h"
#include "game/core/pool_manager.h"

namespace Kestova {

void CoinBehavior::Reflect(engine::Fields& f) { f("coinVisuals", coinVisuals); }

void CoinBehavior::OnCreated() { coinsParticlePool_ = PoolManager::GetPoolByName("CoinPickUpParticle"); }

void CoinBehavior::Init(const glm::vec3& position) {
    transform().SetLocalScale(glm::vec3(1.0f));
    transform().SetPosition(position);
}

}  // namespace Kestova
