#pragma once
// A coin laid along the track. Level population places it with Init.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Kestova {

class IPool;

class CoinBehavior : public engine::Component {
public:
    engine::Ref<engine::Transform> coinVisuals;  // the spinning model

    // Scale back to 1 and move to the world position.
    void Init(const glm::vec3& position);

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;

private:
    IPool* coinsParticlePool_ = nullptr;
};

}  // namespace Kestova
