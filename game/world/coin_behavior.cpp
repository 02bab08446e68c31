#include "game/world/coin_behavior.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_controller.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/physics2d/collider2d.h"
#include "engine/tween/tween.h"
#include "game/core/haptic.h"
#include "game/core/pool_manager.h"
#include "game/flow/game_controller.h"
#include "game/world/physics_helper.h"

namespace Kestova {

void CoinBehavior::Reflect(engine::Fields& f) { f("coinVisuals", coinVisuals); }

void CoinBehavior::OnCreated() {
    colliderRef_ = object().GetComponent<engine::BoxCollider2D>();
    coinsParticlePool_ = PoolManager::GetPoolByName(kPickUpEffectPool);
}

void CoinBehavior::Init(const glm::vec3& position) {
    transform().SetLocalScale(glm::vec3(1.0f));
    transform().SetPosition(position);
}

void CoinBehavior::OnEnabled() {
    if (engine::BoxCollider2D* collider = colliderRef_.Get()) {
        collider->SetIsTrigger(true);
        collider->SetEnabled(true);
    }
    // The spin starts from the coin's own turn about y and takes its first step at once.
    spinAngle_ = transform().localEulerAngles().y;
    spinning_ = true;
    SpinStep();
}

void CoinBehavior::OnUpdate() {
    if (spinning_) SpinStep();
}

void CoinBehavior::OnDisabled() {
    StopSpin();
    // Back in its pool: a pick-up still shrinking it must not reach it once it is lent again.
    pickUpCase_.Kill();
}

void CoinBehavior::SpinStep() {
    // One degree per frame, whatever the frame time.
    spinAngle_ = spinAngle_ < 360.0f ? spinAngle_ + 1.0f : 1.0f;
    if (engine::Transform* visuals = coinVisuals.Get())
        visuals->SetLocalRotation(glm::angleAxis(glm::radians(spinAngle_), glm::vec3(0, 1, 0)));
}

void CoinBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!PhysicsHelper::GetRover(other)) return;
    engine::BoxCollider2D* collider = colliderRef_.Get();
    // Several vehicle colliders may enter in the same step; the first takes the coin.
    if (collider && !collider->enabled()) return;

    Haptic::Play(Haptic::HAPTIC_LIGHT);
    if (coinsParticlePool_)
        if (engine::SceneObject* effect = coinsParticlePool_->GetPooledObject())
            effect->transform().SetPosition(transform().position());
    if (collider) {
        collider->SetIsTrigger(false);
        collider->SetEnabled(false);
    }
    engine::AudioController::PlaySound(engine::AudioController::AudioClips().coinSound, 1.0f, 1.0f, 0.0f);

    // A plain pointer is safe here: OnDisabled (which also runs before the coin
    // is destroyed) kills this tween. It also fits the callback's own buffer,
    // where a Ref would take a heap block at every pick-up.
    CoinBehavior* coin = this;
    pickUpCase_ = engine::Tween::DoScale(transform(), kPopScale, kPopSeconds)
                      .SetEase(engine::Ease::BackOut)
                      .Then(0.0f, kShrinkSeconds, engine::Ease::BackIn)
                      .OnComplete([coin] {
                          coin->StopSpin();
                          coin->object().SetActive(false);  // back in its pool
                      });
    GameController::OnCoinPicked();
}

}  // namespace Kestova
