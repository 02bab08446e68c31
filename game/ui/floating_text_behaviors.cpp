#include "game/ui/floating_text_behaviors.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "game/world/world_random.h"

namespace Kestova {

void FloatingTextBaseBehavior::Reflect(engine::Fields& f) { f("textRef", textRef); }

void FloatingTextBaseBehavior::Activate(const std::string& text, const engine::Color& color) {
    if (engine::WorldText* label = textRef.Get()) {
        label->SetText(text);
        label->SetColor(color);
    }
}

// ---- hit text -------------------------------------------------------------------

void FloatingTextHitBehavior::Reflect(engine::Fields& f) {
    FloatingTextBaseBehavior::Reflect(f);
    f("floatingText", floatingText)("delay", delay)("disableDelay", disableDelay)("startScale", startScale);
    f("time", time)("easing", easing)("scaleTime", scaleTime)("scaleEasing", scaleEasing);
}

void FloatingTextHitBehavior::OnCreated() { defaultScale = transform().localScale(); }

void FloatingTextHitBehavior::Activate(const std::string& text, const engine::Color& color) {
    if (engine::WorldText* label = floatingText.Get()) {
        label->SetText(text);
        label->SetColor(color);
    }
    engine::Tween::KillTarget(object());  // lent again while still running: start over
    const float r = WorldRandom::Range(0.0f, 1.0f);
    transform().SetLocalScale(defaultScale * startScale);
    transform().SetLocalEulerAngles({SETTLED_X_DEGREES, 0.0f, r < 0.5f ? -TILT_DEGREES : TILT_DEGREES});
    engine::Tween::DelayedCall(delay, [this] {
        engine::Tween::DoLocalRotate(transform(), glm::vec3(SETTLED_X_DEGREES, 0.0f, 0.0f), time)
            .SetEase(easing)
            .OnComplete([this] {
                engine::Tween::DelayedCall(disableDelay, [this] { object().SetActive(false); }).SetTarget(object());
            });
        engine::Tween::DoScale(transform(), defaultScale, scaleTime).SetEase(scaleEasing);
    }).SetTarget(object());
}

void FloatingTextHitBehavior::OnDisabled() { engine::Tween::KillTarget(object()); }

// ---- following text ---------------------------------------------------------------

void FollowingTextBehavior::Reflect(engine::Fields& f) {
    FloatingTextBaseBehavior::Reflect(f);
    f("floatingText", floatingText)("scaleTime", scaleTime)("scaleAnimationCurve", scaleAnimationCurve);
}

void FollowingTextBehavior::OnCreated() { defaultScale = transform().localScale(); }

void FollowingTextBehavior::Activate(engine::Transform* target, const glm::vec3& offset) {
    followTransform = target;
    followOffset = offset;
    engine::Tween::KillTarget(object());
    transform().SetLocalScale(glm::vec3(0.0f));
    engine::TweenCase pop = engine::Tween::DoScale(transform(), defaultScale, scaleTime);
    if (!scaleAnimationCurve.keys.empty()) pop.SetCurve(scaleAnimationCurve);
}

void FollowingTextBehavior::Unload() { followTransform.Reset(); }

void FollowingTextBehavior::OnLateUpdate() {
    // A destroyed object answers null: the text stops where it was.
    if (engine::Transform* target = followTransform.Get()) transform().SetPosition(target->position() + followOffset);
}

void FollowingTextBehavior::OnDisabled() {
    engine::Tween::KillTarget(object());
    followTransform.Reset();
}

}  // namespace Kestova
