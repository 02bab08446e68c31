#pragma once
// The wings booster: a press starts the authored flap animation; its events
// push the vehicle on every wing-down stroke, and the whole cycle adds a
// small lift. The Animator must sit on this component's object, which is
// where its events are delivered ("StartWingDown", "EndWingDown", "IdleState").
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "game/vehicle/rover_part_behavior.h"

namespace Kestova {

class WingsBoosterBehavior : public RoverPartBehavior, public engine::IAnimationEventReceiver {
public:
    // Animation trigger id of "Start".
    static inline const std::int32_t START_TRIGGER = engine::Animator::StringToHash("Start");
    // Newtons straight up while a flap cycle runs.
    static constexpr float kFlapLift = 3.0f;

    // Authored
    engine::Ref<engine::Animator> animator;
    float impulse = 0.0f;  // newton-seconds at each wing-down
    float force = 0.0f;    // newtons while a wing-down lasts

    // A flap cycle is running.
    bool IsActive() const { return isActive_; }
    // A wing-down stroke is pushing.
    bool IsForceActive() const { return isForceActive_; }

    void OnButtonPressed() override;

    // Animation events.
    void StartWingDown();
    void EndWingDown();
    void IdleState();
    void OnAnimationEvent(const std::string& name) override;

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnFixedStep() override;
    void OnDisabled() override;

private:
    bool isActive_ = false;
    bool isForceActive_ = false;
};

}  // namespace Kestova
