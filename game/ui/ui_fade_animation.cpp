/*
 * Fades a canvas group's alpha towards 1 or 0. Show and Hide differ only in the target they pass
 * to Fade, which keeps the running tween in fadeTweenCase_ and either jumps to the target or
 * starts a new tween.
 */
#include "game/ui/ui_fade_animation.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"

namespace Kestova {

void UIFadeAnimation::Reflect(engine::Fields& f) { f("canvasGroup", canvasGroup); }

UIFadeAnimation UIFadeAnimation::For(engine::SceneObject& object) {
    auto* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = object.AddComponent<engine::CanvasGroup>();
    return UIFadeAnimation(group);
}

void UIFadeAnimation::Show(float duration, float delay, bool immediately, SimpleCallback onCompleted) {
    Fade(1.0f, duration, delay, immediately, std::move(onCompleted));
}

void UIFadeAnimation::Hide(float duration, float delay, bool immediately, SimpleCallback onCompleted) {
    Fade(0.0f, duration, delay, immediately, std::move(onCompleted));
}

void UIFadeAnimation::Fade(float to, float duration, float delay, bool immediately, SimpleCallback onCompleted) {
    // Comes before the early returns below, so that an immediate request also stops the old fade;
    // otherwise its next step would overwrite the alpha just set.
    fadeTweenCase_.Kill();
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        engine::LogError("[UI Fade] There is no canvas group to fade; assign one in the page's data.");
        if (onCompleted) onCompleted();
        return;
    }
    // Duration and delay are ignored here, and onCompleted runs before Show or Hide returns.
    if (immediately) {
        group->SetAlpha(to);
        if (onCompleted) onCompleted();
        return;
    }
    fadeTweenCase_ = engine::CanvasGroupFade(*group, to, duration);
    fadeTweenCase_.SetDelay(delay);
    if (onCompleted) fadeTweenCase_.OnComplete(std::move(onCompleted));
}

}  // namespace Kestova
