#pragma once
// A coin laid along the track: spins while lent by its pool, and when the
// vehicle touches it credits one coin at once, bursts a pick-up effect, pops
// and shrinks away, then goes back to its pool.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace engine {
class BoxCollider2D;
}

namespace Kestova {

class IPool;

class CoinBehavior : public engine::Component {
public:
    // Pick-up animation: up to kPopScale in kPopSeconds, then to 0 in kShrinkSeconds.
    static constexpr float kPopScale = 1.2f;
    static constexpr float kPopSeconds = 0.05f;
    static constexpr float kShrinkSeconds = 0.15f;
    // The pool of the effect shown where a coin is picked up.
    static constexpr const char* kPickUpEffectPool = "CoinPickUpParticle";

    // Authored
    engine::Ref<engine::Transform> coinVisuals;  // the spinning model

    // Scale back to 1 and move to the world position.
    void Init(const glm::vec3& position);

    // The spin runs (from lending until the pick-up animation ends).
    bool IsSpinning() const { return spinning_; }
    // The pick-up animation; inactive before a pick-up and after it ended.
    const engine::TweenCase& PickUpCase() const { return pickUpCase_; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;
    void OnDisabled() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void SpinStep();
    void StopSpin() { spinning_ = false; }

    engine::Ref<engine::BoxCollider2D> colliderRef_;
    IPool* coinsParticlePool_ = nullptr;
    bool spinning_ = false;
    float spinAngle_ = 0.0f;  // degrees about the visuals' local y
    engine::TweenCase pickUpCase_;
};

}  // namespace Kestova
