/*
 * Gives the TweenBehavior template its three steps for each kind of target: read the value, write
 * it, start the tween. The template's StartLoop writes startValue, calls StartTween, then adds
 * delay, easing and completion, so the tweens here need only the end and the duration. It checks
 * HasTarget before calling them, which is why TargetComponent() is used here without a null check.
 */
#include "game/ui/tween_behavior.h"

#include "engine/tween/tween.h"

namespace Kestova {

glm::vec3 ScaleTweenBehavior::TargetValue() { return TargetComponent()->localScale(); }
void ScaleTweenBehavior::SetTargetValue(const glm::vec3& value) { TargetComponent()->SetLocalScale(value); }
engine::TweenCase ScaleTweenBehavior::StartTween() {
    return engine::Tween::DoScale(*TargetComponent(), endValue, duration);
}

glm::vec3 RotateTweenBehavior::TargetValue() { return TargetComponent()->eulerAngles(); }
void RotateTweenBehavior::SetTargetValue(const glm::vec3& value) { TargetComponent()->SetEulerAngles(value); }
engine::TweenCase RotateTweenBehavior::StartTween() {
    return engine::Tween::DoRotate(*TargetComponent(), endValue, duration);
}

glm::vec3 AnchoredPositionTweenBehavior::TargetValue() {
    engine::RectTransform* rect = TargetComponent();
    // Packs two sources into one value: x and y from the anchored position, z from the local
    // position.
    return {rect->anchoredPosition(), rect->localPosition().z};
}
void AnchoredPositionTweenBehavior::SetTargetValue(const glm::vec3& value) {
    engine::RectTransform* rect = TargetComponent();
    rect->SetAnchoredPosition({value.x, value.y});
    // Read after the anchored position is set, because moving the anchor changes local x and y; an
    // earlier copy would put the old ones back.
    glm::vec3 local = rect->localPosition();
    rect->SetLocalPosition({local.x, local.y, value.z});
}
engine::TweenCase AnchoredPositionTweenBehavior::StartTween() {
    // The facility moves 2D anchored positions only; z goes along through the progress.
    // The ends are this loop's until it completes; the plain pointer is safe because disabling the
    // component kills the animation, and it keeps the callback off the heap.
    engine::TweenCase tween = engine::Tween::Float(0.0f, 1.0f, duration, [this](float progress) {
        // From (0, 0, 0) to (100, 0, 10), progress 0.25 gives (25, 0, 2.5).
        if (TargetComponent()) SetTargetValue(startValue + (endValue - startValue) * progress);
    });
    // Tween::Float is given no object, so the tween is tied to this one here; the colour and alpha
    // tweens pass theirs as the first argument.
    tween.SetTarget(object());
    return tween;
}

engine::Color ColorTweenBehavior::TargetValue() { return TargetComponent()->color; }
void ColorTweenBehavior::SetTargetValue(const engine::Color& value) { TargetComponent()->SetColor(value); }
engine::TweenCase ColorTweenBehavior::StartTween() {
    // The callbacks hold their own Ref to the graphic, which may disappear before this component
    // does; the default colour is returned only in that case.
    engine::Ref<engine::Graphic> graphic = TargetComponent();
    return engine::Tween::Color(
        &object(), [graphic] { return graphic ? graphic->color : engine::Color(); }, endValue, duration,
        [graphic](const engine::Color& c) {
            if (graphic) graphic->SetColor(c);
        });
}

float FadeTweenBehavior::TargetValue() { return TargetComponent()->alpha; }
void FadeTweenBehavior::SetTargetValue(const float& value) { TargetComponent()->SetAlpha(value); }
engine::TweenCase FadeTweenBehavior::StartTween() {
    // Guarded in the same way as the colour tween, with alpha 0 standing in once the group is
    // gone.
    engine::Ref<engine::CanvasGroup> group = TargetComponent();
    return engine::Tween::Alpha(
        &object(), [group] { return group ? group->alpha : 0.0f; }, endValue, duration,
        [group](float alpha) {
            if (group) group->SetAlpha(alpha);
        });
}

}  // namespace Kestova
