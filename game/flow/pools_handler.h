#pragma once
// Every pool a level borrows from: one per part kind and per build visual
// and prop kind, created from the level database, plus the pools the game
// scene declares ("Torch", "Cardboard", "Coin", "Tape"). Owned by the level
// controller; nothing is destroyed between levels.
#include <memory>
#include <utility>
#include <vector>

#include "game/core/pool.h"
#include "game/core/pool_generic.h"
#include "game/flow/level_database.h"
#include "game/vehicle/body_part_behavior.h"

namespace Kestova {

class GroundRenderer;
class CoinBehavior;

class PoolsHandler {
public:
    PoolsHandler() = default;
    ~PoolsHandler();
    PoolsHandler(const PoolsHandler&) = delete;
    PoolsHandler& operator=(const PoolsHandler&) = delete;

    // Creates the pools of the game controller's level database.
    void Init();
    void Init(const LevelDatabase& database);
    // Destroys the pools this handler created; the scene's pools stay.
    void Unload();

    RoverPartBehavior* GetRoverPartBehavior(const RoverPart* part);
    engine::SceneObject* GetRoverpartVisuals(const RoverPart* part);
    GroundRenderer* GetCardboard();
    CoinBehavior* GetCoin();
    engine::Transform* GetProp(Item item);
    engine::Transform* GetTape();

    // Deactivates every lent object, parents left as they are.
    void ReturnEverythingToPool();

    // Pool names
    static std::string RoverPartPoolName(int index);
    static std::string VisualsPoolName(int index);
    static std::string PropPoolName(Item item);

private:
    template <class Key, class P>
    using PoolList = std::vector<std::pair<Key, std::unique_ptr<P>>>;

    PoolList<const RoverPart*, PoolGeneric<RoverPartBehavior>> roverPartPools;
    PoolList<const RoverPart*, Pool> partVisualsPools;
    PoolList<Item, Pool> propPools;
    IPool* torchPool = nullptr;
    IPool* cardboardPool = nullptr;
    IPool* coinPool = nullptr;
    IPool* tapePool = nullptr;
};

}  // namespace Kestova
