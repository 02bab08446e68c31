#pragma once
// Holds the pools a scene declares ("Coin", "Tape", "CoinPickUpParticle"...):
// they come up when the holder is created and are cleared and unregistered
// when it is destroyed, so they live exactly as long as the scene.
//
//     {"type": "PoolSceneHolder", "pools": [
//         {"name": "Coin", "templateObject": {"template": "templates/coin"}, "capSize": true, "maxSize": 40}]}
#include <vector>

#include "engine/core/component.h"
#include "game/core/pool.h"

namespace Kestova {

class PoolSceneHolder : public engine::Component {
public:
    std::vector<Pool> pools;

    void Reflect(engine::Fields& f) override { f("pools", pools); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Kestova
