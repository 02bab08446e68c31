#pragma once
// The tween system: the world service that advances every running value
// animation ("tween") and delayed call, and TweenCase, the handle the game
// keeps to one of them. The game starts tweens through the Tween facade
// (engine/tween/tween.h); this header is what the facade stands on.
//
// Timing: frame tweens advance in Update (after the components' update) by
// deltaTime, or unscaledDeltaTime when unscaled; fixed tweens advance in
// FixedStep by the fixed step length. A tween started before or during the
// components' update advances in the same frame; one started by a tween's
// callback advances from the next pass on.
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"

namespace engine {

class SceneObject;
class TweenCore;  // engine/tween/tween_internal.h

// Handle to one tween. Copyable; every operation is safe at any time: on a
// default handle, after the tween completed or was killed, and after the
// tween system (its world) is gone, where it answers "not active" and
// ignores changes. A finished tween's record is kept for as long as some
// handle refers to it, so a handle never reaches a newer tween.
class TweenCase {
public:
    TweenCase() = default;
    TweenCase(const TweenCase& other);
    TweenCase(TweenCase&& other) noexcept;
    TweenCase& operator=(const TweenCase& other);
    TweenCase& operator=(TweenCase&& other) noexcept;
    ~TweenCase();

    // Started and not yet completed or killed (a delay still counting down is active).
    bool IsActive() const;
    // Reached its end, by running or through Complete.
    bool IsCompleted() const;
    // Stops where it is; the completion callback does not run. No effect when not active.
    void Kill();
    // Jumps to the end value and runs the completion callback now. An endless
    // loop jumps to the end of its last leg. No effect when not active.
    void Complete();

    // Fluent settings; each returns this handle and does nothing when the
    // tween is not active. Ease and curve apply to the most recently added leg
    // (see Then), which is the only leg unless Then was used.
    TweenCase& SetEase(Ease ease);
    // Authored easing: eased progress = curve.Evaluate(progress), progress 0..1.
    // A curve without keys is refused.
    TweenCase& SetCurve(const AnimationCurve& curve);
    // Seconds to wait before the first step; only before the tween has begun moving.
    TweenCase& SetDelay(float seconds);
    // Advance by unscaled frame time (keeps running while timeScale is 0).
    TweenCase& SetUnscaledTime(bool unscaled);
    // Advance in the fixed step (by the fixed step length) instead of per frame.
    // Fixed steps follow scaled time, so the unscaled flag does not apply then.
    TweenCase& SetFixedUpdate(bool fixed);
    // Runs once when the tween completes (by running or through Complete);
    // never after Kill or when its target object was destroyed.
    TweenCase& OnComplete(std::function<void()> callback);
    // Ends the tween silently once the object is destroyed, and makes
    // Tween::KillTarget(object) reach it. Transform tweens have their target set.
    TweenCase& SetTarget(const SceneObject& object);

    // Sequences: appends a leg that animates from the previous leg's end value
    // to `to` over `duration` seconds. The value must fit the tween's kind:
    // float for Float/Alpha tweens and uniform scale, vec2 for 2D values, vec3
    // for positions, scale and (as Euler degrees) rotations, quat for
    // rotations, Color for colours. A mismatch is refused with a log line.
    TweenCase& Then(float to, float duration, Ease ease = Ease::Linear);
    TweenCase& Then(const glm::vec2& to, float duration, Ease ease = Ease::Linear);
    TweenCase& Then(const glm::vec3& to, float duration, Ease ease = Ease::Linear);
    TweenCase& Then(const glm::quat& to, float duration, Ease ease = Ease::Linear);
    TweenCase& Then(const engine::Color& to, float duration, Ease ease = Ease::Linear);
    // Plays all legs this many times, restarting from the first leg's start
    // value; kForever (any negative number) loops until killed, 0 counts as 1.
    // Default 1. The delay is waited once, before the first cycle.
    static constexpr int kForever = -1;
    TweenCase& SetLoops(int cycles);

    bool operator==(const TweenCase& other) const { return core_ == other.core_ && index_ == other.index_; }

private:
    friend class TweenCore;
    TweenCase(std::shared_ptr<TweenCore> core, std::uint32_t index);
    // The core when the handle refers to a running tween, else null.
    TweenCore* Running() const;

    std::shared_ptr<TweenCore> core_;
    std::uint32_t index_ = 0;
};

class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;  // kills every tween; handles stay safe

    void FixedStep(World& world) override;
    void Update(World& world) override;

    // Kills every tween and delayed call (no callbacks).
    void KillAll();
    // Kills the tweens whose target is the object (no callbacks).
    void KillTarget(const SceneObject& object);
    // Tweens and delayed calls started and not yet ended.
    int ActiveCount() const;

    // For the facade (engine/tween/tween.cpp); the type is internal.
    TweenCore& core() { return *core_; }

private:
    std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
