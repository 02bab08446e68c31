#pragma once
// The fade of a canvas group that pages use for dimmed backgrounds and for
// buttons that appear: Show fades the group's alpha to 1, Hide to 0, over a
// duration after a delay (seconds, scaled time, every frame), or at once.
// A second request kills the running fade first, so the last one wins.
//
// Authored as an object naming the group:
//   "backgroundFade": {"canvasGroup": "Background"}
// or built in code for an object (UIFadeAnimation::For adds a CanvasGroup
// when the object has none).
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "game/core/simple_callback.h"

namespace engine {
class Fields;
class SceneObject;
}  // namespace engine

namespace Kestova {

class UIFadeAnimation {
public:
    // Authored
    engine::Ref<engine::CanvasGroup> canvasGroup;

    UIFadeAnimation() = default;
    explicit UIFadeAnimation(engine::CanvasGroup* group) : canvasGroup(group) {}
    // The fade of the object's canvas group, added when the object has none.
    static UIFadeAnimation For(engine::SceneObject& object);

    // Without a group both log an error and still call onCompleted, so
    // callback chains go on.
    void Show(float duration, float delay = 0.0f, bool immediately = false, SimpleCallback onCompleted = nullptr);
    void Hide(float duration, float delay = 0.0f, bool immediately = false, SimpleCallback onCompleted = nullptr);

    engine::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
    // The running fade (inactive when none).
    const engine::TweenCase& FadeTweenCase() const { return fadeTweenCase_; }

    void Reflect(engine::Fields& f);

private:
    void Fade(float to, float duration, float delay, bool immediately, SimpleCallback onCompleted);

    engine::TweenCase fadeTweenCase_;
};

}  // namespace Kestova
