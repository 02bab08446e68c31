/*
 * Creates the pools for part, visuals and prop kinds and lends objects out of them. Init fills
 * three lists from the level database, each pairing a kind with a pool it owns, and looks up four
 * more pools by name, which are only borrowed. The Get methods find the pool for a kind and pass
 * on what it lends, or null when there is none. ReturnEverythingToPool takes objects back but
 * keeps the pools; Unload gives up the owned ones.
 */
#include "game/flow/pools_handler.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/core/pool_manager.h"
#include "game/flow/game_controller.h"
#include "game/world/coin_behavior.h"
#include "game/world/ground_renderer.h"

namespace Kestova {

namespace {

// Linear search by key. The pointer it returns stays good when the list grows, because the entries
// hold their pools through unique_ptr.
template <class List, class Key>
auto* FindPool(List& list, const Key& key) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == key; });
    return it == list.end() ? nullptr : it->second.get();
}

// The first pool for a key wins; a later one is destroyed on return because this function owns it
// by then.
template <class List, class Key, class P>
void AddPool(List& list, const Key& key, std::unique_ptr<P> pool) {
    // A kind listed twice is an authoring error; the registry reports the name clash.
    if (FindPool(list, key)) return;
    list.emplace_back(key, std::move(pool));
}

// Passes null through, so GetCardboard and GetCoin can hand over a pool's answer unchecked.
template <class T>
T* ComponentOf(engine::SceneObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

PoolsHandler::~PoolsHandler() { Unload(); }

std::string PoolsHandler::RoverPartPoolName(int index) { return engine::Format("Rover Part {0}", index); }
std::string PoolsHandler::VisualsPoolName(int index) { return engine::Format("Rover Part {0} visuals", index); }
// Item::CupPyramid gives "Prop_CupPyramid"; a value without a name gives just "Prop_".
std::string PoolsHandler::PropPoolName(Item item) { return std::string("Prop_") + ItemName(item); }

void PoolsHandler::Init() {
    const LevelDatabase* database = GameController::LevelDatabase();
    if (!database) {
        engine::LogError("[PoolsHandler] No level database to create pools from.");
        return;
    }
    Init(*database);
}

void PoolsHandler::Init(const LevelDatabase& database) {
    roverPartPools.clear();
    for (int i = 0; i < database.PartsAmount(); ++i) {
        const RoverPart* part = database.GetPart(i);
        // A skipped entry still uses up its number: with a null at index 1, the parts around it
        // get "Rover Part 0" and "Rover Part 2".
        if (!part) continue;
        AddPool(roverPartPools, part,
                std::make_unique<PoolGeneric<RoverPartBehavior>>(part->PartObject(), RoverPartPoolName(i)));
        AddPool(partVisualsPools, part, std::make_unique<Pool>(part->BuildVisuals(), VisualsPoolName(i)));
    }
    propPools.clear();
    for (int i = 0; i < database.PropAmount(); ++i) {
        const Prop* prop = database.GetProp(i);
        AddPool(propPools, prop->Type(), std::make_unique<Pool>(prop->TemplateObject(), PropPoolName(prop->Type())));
    }
    torchPool = PoolManager::GetPoolByName("Torch");
    cardboardPool = PoolManager::GetPoolByName("Cardboard");
    coinPool = PoolManager::GetPoolByName("Coin");
    tapePool = PoolManager::GetPoolByName("Tape");
}

// Each pool is handed to PoolManager before clear() frees it, as the raw pointer would dangle
// afterwards. A second call finds the lists empty and does nothing, so the destructor may follow
// an explicit Unload.
void PoolsHandler::Unload() {
    for (auto& [key, pool] : roverPartPools) PoolManager::DestroyPool(pool.get());
    roverPartPools.clear();
    for (auto& [key, pool] : partVisualsPools) PoolManager::DestroyPool(pool.get());
    partVisualsPools.clear();
    for (auto& [key, pool] : propPools) PoolManager::DestroyPool(pool.get());
    propPools.clear();
}

// The key is the part's address, not its contents, so the caller must pass the same RoverPart
// object the database lists.
RoverPartBehavior* PoolsHandler::GetRoverPartBehavior(const RoverPart* part) {
    auto* pool = FindPool(roverPartPools, part);
    if (!pool) {
        engine::LogError("[PoolsHandler] There is no pool for this part kind.");
        return nullptr;
    }
    return pool->GetPooledComponent();
}

engine::SceneObject* PoolsHandler::GetRoverpartVisuals(const RoverPart* part) {
    auto* pool = FindPool(partVisualsPools, part);
    if (!pool) {
        engine::LogError("[PoolsHandler] There is no visuals pool for this part kind.");
        return nullptr;
    }
    return pool->GetPooledObject();
}

GroundRenderer* PoolsHandler::GetCardboard() {
    return cardboardPool ? ComponentOf<GroundRenderer>(cardboardPool->GetPooledObject()) : nullptr;
}

CoinBehavior* PoolsHandler::GetCoin() {
    return coinPool ? ComponentOf<CoinBehavior>(coinPool->GetPooledObject()) : nullptr;
}

engine::Transform* PoolsHandler::GetProp(Item item) {
    auto* pool = FindPool(propPools, item);
    if (!pool) {
        engine::LogError(engine::Format("[PoolsHandler] There is no pool for the prop {0}.", ItemName(item)));
        return nullptr;
    }
    engine::SceneObject* object = pool->GetPooledObject();
    return object ? &object->transform() : nullptr;
}

engine::Transform* PoolsHandler::GetTape() {
    engine::SceneObject* object = tapePool ? tapePool->GetPooledObject() : nullptr;
    return object ? &object->transform() : nullptr;
}

void PoolsHandler::ReturnEverythingToPool() {
    for (auto& [key, pool] : roverPartPools) pool->ReturnToPoolEverything(false);
    for (auto& [key, pool] : partVisualsPools) pool->ReturnToPoolEverything(false);
    for (auto& [key, pool] : propPools) pool->ReturnToPoolEverything(false);
    // These pointers start out null and are set by Init, hence the test.
    for (IPool* pool : {torchPool, cardboardPool, coinPool, tapePool})
        if (pool) pool->ReturnToPoolEverything(false);
}

}  // namespace Kestova
