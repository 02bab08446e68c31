/*
 * Scales a transform in or out in two legs. Show and Hide share the null check, kill the running
 * tween and either jump to the end scale or hand their leg lengths to Play, which starts the new
 * tween. That one handle is all the animation state there is.
 */
#include "game/ui/ui_scale_animation.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace Kestova {

UIScaleAnimation::UIScaleAnimation(engine::Transform* transform_) : transform(transform_) {}

bool UIScaleAnimation::CheckTransform(const SimpleCallback& onCompleted) const {
    if (transform) return true;
    engine::LogError(
        "Transform value cannot be null. Please ensure it is assigned in the Inspector or passed through the "
        "constructor.");
    if (onCompleted) onCompleted();
    return false;
}

void UIScaleAnimation::Show(float scaleMultiplier, float duration, float delay, bool immediately,
                            SimpleCallback onCompleted) {
    if (!CheckTransform(onCompleted)) return;
    // Needed for the immediate branch as well, or a running tween would overwrite the new scale at
    // its next step.
    scaleTweenCase.Kill();
    if (immediately) {
        transform->SetLocalScale(glm::vec3(1.0f));
        if (onCompleted) onCompleted();
        return;
    }
    transform->SetLocalScale(glm::vec3(0.0f));
    // For a duration of 0.5 s the legs take 0.64 * 0.5 = 0.32 s up to the multiplier and 0.18 s
    // back to 1.
    Play(scaleMultiplier, kShowFirstLeg * duration, (1.0f - kShowFirstLeg) * duration, 1.0f, delay,
         std::move(onCompleted));
}

void UIScaleAnimation::Hide(float scaleMultiplier, float duration, float delay, bool immediately,
                            SimpleCallback onCompleted) {
    if (!CheckTransform(onCompleted)) return;
    scaleTweenCase.Kill();
    if (immediately) {
        transform->SetLocalScale(glm::vec3(0.0f));
        if (onCompleted) onCompleted();
        return;
    }
    // The split is the reverse of Show's: 0.5 s gives 0.18 s to the multiplier and 0.32 s down to
    // 0.
    Play(scaleMultiplier, kHideFirstLeg * duration, (1.0f - kHideFirstLeg) * duration, 0.0f, delay,
         std::move(onCompleted));
}

void UIScaleAnimation::Play(float scaleMultiplier, float firstLeg, float secondLeg, float endScale, float delay,
                            SimpleCallback onCompleted) {
    scaleTweenCase = engine::Tween::PushScale(*transform, scaleMultiplier, endScale, firstLeg, secondLeg,
                                              engine::Ease::CubicOut, engine::Ease::CubicIn, false);
    // During the delay a Show waits at scale 0, set before this call, and a Hide at its current
    // scale.
    scaleTweenCase.SetDelay(delay);
    if (onCompleted) scaleTweenCase.OnComplete(std::move(onCompleted));
}

}  // namespace Kestova
