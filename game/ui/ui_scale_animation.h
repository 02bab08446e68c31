#pragma once
// Pop-in and pop-out of an interface element: a two-leg scale animation,
// overshooting to scaleMultiplier before settling (Show: 0 -> multiplier -> 1,
// Hide: current -> multiplier -> 0). Scaled time, every frame. A second call
// kills the running animation first, so the last request wins.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "game/core/simple_callback.h"

namespace Kestova {

class UIScaleAnimation {
public:
    // Share of the duration taken by the leg towards the multiplier.
    static constexpr float kShowFirstLeg = 0.64f;
    static constexpr float kHideFirstLeg = 0.36f;

    // A null transform is allowed; the animations then log an error and
    // still call their completion callback so callback chains go on.
    explicit UIScaleAnimation(engine::Transform* transform);
    explicit UIScaleAnimation(engine::Transform& transform) : UIScaleAnimation(&transform) {}
    explicit UIScaleAnimation(engine::SceneObject& object) : UIScaleAnimation(&object.transform()) {}
    explicit UIScaleAnimation(engine::Component& component) : UIScaleAnimation(&component.transform()) {}

    engine::Transform* Transform() const { return transform.Get(); }

    // duration and delay in seconds; immediately jumps to scale 1 and calls onCompleted at once.
    void Show(float scaleMultiplier, float duration, float delay = 0.0f, bool immediately = false,
              SimpleCallback onCompleted = nullptr);
    // From the current scale; immediately jumps to scale 0.
    void Hide(float scaleMultiplier, float duration, float delay = 0.0f, bool immediately = false,
              SimpleCallback onCompleted = nullptr);

    // The running animation (inactive when none).
    const engine::TweenCase& ScaleTweenCase() const { return scaleTweenCase; }

private:
    void Play(float scaleMultiplier, float firstLeg, float secondLeg, float endScale, float delay,
              SimpleCallback onCompleted);
    bool CheckTransform(const SimpleCallback& onCompleted) const;

    engine::Ref<engine::Transform> transform;
    engine::TweenCase scaleTweenCase;
};

}  // namespace Kestova
