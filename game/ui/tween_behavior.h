#pragma once
// Components that animate one value of a component on their own object as
// soon as the object is enabled, once or in a loop, from authored values
// alone: how long, which easing, how many loops and how they follow each
// other. Disabling kills the animation; enabling again starts afresh from the
// authored ends (and waits the delay again).
//
//   ScaleTweenBehavior             transform       local scale
//   RotateTweenBehavior            transform       world rotation, Euler degrees
//   AnchoredPositionTweenBehavior  rect transform  anchored position (x, y) and local z, reference pixels
//   ColorTweenBehavior             graphic         colour
//   FadeTweenBehavior              canvas group    alpha
//
// Loops: Repeat starts every loop from the same start, Yoyo swaps start and
// end each loop, Increment moves both ends on by one step (0->10, 10->20, ...).
// loopAmount loops run in all; a loopAmount the loop counter never reaches (0
// or negative) loops until the object is disabled.
#include <cstdint>
#include <type_traits>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/data/fields.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Kestova {

// The enumerations of every TweenBehavior (shared by all instantiations).
struct TweenBehaviorTypes {
    enum class LoopType : std::int32_t { Repeat = 0, Yoyo = 1, Increment = 2 };
    enum class TweenTargetType : std::int32_t { From = 0, To = 1 };
};

namespace tween_behavior_detail {
inline glm::vec3 Difference(const glm::vec3& a, const glm::vec3& b) { return a - b; }
inline float Difference(float a, float b) { return a - b; }
inline engine::Color Difference(const engine::Color& a, const engine::Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline glm::vec3 Sum(const glm::vec3& a, const glm::vec3& b) { return a + b; }
inline float Sum(float a, float b) { return a + b; }
inline engine::Color Sum(const engine::Color& a, const engine::Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
}  // namespace tween_behavior_detail

// C: the animated component (or transform kind) on the same object; T: the value.
template <class C, class T>
class TweenBehavior : public engine::Component, public TweenBehaviorTypes {
public:
    // Authored
    float duration = 1.0f;  // seconds per loop
    float delay = 0.0f;     // seconds before the first loop only
    engine::Ease easing = engine::Ease::Linear;
    bool hasCustomCurve = false;
    engine::AnimationCurve customCurve;
    int loopAmount = 1;
    LoopType loopType = LoopType::Repeat;
    // To: from the value found at creation to target; From: from target to that value.
    // Authored as "targetType" ("type" names the component kind).
    TweenTargetType type = TweenTargetType::To;
    T target{};

    void Reflect(engine::Fields& f) override {
        f("duration", duration)("delay", delay)("easing", easing)("hasCustomCurve", hasCustomCurve);
        f("customCurve", customCurve)("loopAmount", loopAmount)("loopType", loopType)("targetType", type);
        f("target", target);
    }

    // Found on first use and kept; null when the object has none.
    C* TargetComponent() {
        if (!targetComponent) {
            if constexpr (std::is_base_of_v<engine::Transform, C>) targetComponent = dynamic_cast<C*>(&transform());
            else targetComponent = object().template GetComponent<C>();
        }
        return targetComponent.Get();
    }

    // Loops started since the last enable.
    int LoopId() const { return loopId; }
    const engine::TweenCase& TweenCase() const { return tweenCase; }
    const T& InitialValue() const { return initialValue; }
    const T& StartValue() const { return startValue; }
    const T& EndValue() const { return endValue; }

protected:
    virtual T TargetValue() = 0;
    virtual void SetTargetValue(const T& value) = 0;
    // The member's animation of TargetComponent to endValue over duration, no delay, scaled time, every frame.
    virtual engine::TweenCase StartTween() = 0;

    void OnCreated() override {
        if (HasTarget()) initialValue = TargetValue();
    }

    void OnEnabled() override {
        if (type == TweenTargetType::From) {
            startValue = target;
            endValue = initialValue;
        } else {
            startValue = initialValue;
            endValue = target;
        }
        loopId = 0;
        StartLoop(delay);
    }

    virtual void StartLoop(float loopDelay) {
        if (!HasTarget()) return;
        SetTargetValue(startValue);  // every loop jumps to its start
        tweenCase = StartTween();
        ++loopId;
        tweenCase.SetDelay(loopDelay);
        if (hasCustomCurve) tweenCase.SetCurve(customCurve);
        else tweenCase.SetEase(easing);
        // A plain pointer keeps the callback in std::function's own storage (no heap block per loop):
        // disabling or destroying the component kills this animation first.
        if (loopId != loopAmount) tweenCase.OnComplete([this] { OnComplete(); });
    }

    virtual void OnComplete() {
        switch (loopType) {
            case LoopType::Increment: IncrementLoopChangeValues(); break;
            case LoopType::Yoyo: std::swap(startValue, endValue); break;
            case LoopType::Repeat: break;
        }
        StartLoop(0.0f);
    }

    // Each loop goes on by the same step, component by component.
    virtual void IncrementLoopChangeValues() {
        T step = tween_behavior_detail::Difference(endValue, startValue);
        startValue = endValue;
        endValue = tween_behavior_detail::Sum(endValue, step);
    }

    void OnDisabled() override {
        if (tweenCase.IsActive()) tweenCase.Kill();
    }

    bool HasTarget() {
        if (TargetComponent()) return true;
        if (!missingReported_) {
            engine::LogWarning("[Tween] " + object().Path() + ": " + TypeName() + " finds no " +
                               engine::TypeRegistry::Get().NameOf<C>() + " to animate");
            missingReported_ = true;
        }
        return false;
    }

    engine::Ref<C> targetComponent;
    int loopId = 0;
    engine::TweenCase tweenCase;
    T initialValue{};
    T startValue{};
    T endValue{};

private:
    bool missingReported_ = false;
};

class ScaleTweenBehavior : public TweenBehavior<engine::Transform, glm::vec3> {
protected:
    glm::vec3 TargetValue() override;
    void SetTargetValue(const glm::vec3& value) override;
    engine::TweenCase StartTween() override;
};

class RotateTweenBehavior : public TweenBehavior<engine::Transform, glm::vec3> {
protected:
    glm::vec3 TargetValue() override;
    void SetTargetValue(const glm::vec3& value) override;
    engine::TweenCase StartTween() override;
};

class AnchoredPositionTweenBehavior : public TweenBehavior<engine::RectTransform, glm::vec3> {
protected:
    glm::vec3 TargetValue() override;
    void SetTargetValue(const glm::vec3& value) override;
    engine::TweenCase StartTween() override;
};

class ColorTweenBehavior : public TweenBehavior<engine::Graphic, engine::Color> {
protected:
    engine::Color TargetValue() override;
    void SetTargetValue(const engine::Color& value) override;
    engine::TweenCase StartTween() override;
};

class FadeTweenBehavior : public TweenBehavior<engine::CanvasGroup, float> {
protected:
    float TargetValue() override;
    void SetTargetValue(const float& value) override;
    engine::TweenCase StartTween() override;
};

}  // namespace Kestova

template <>
struct engine::EnumNames<Kestova::TweenBehaviorTypes::LoopType> {
    using L = Kestova::TweenBehaviorTypes::LoopType;
    static constexpr std::pair<L, const char*> values[] = {
        {L::Repeat, "Repeat"}, {L::Yoyo, "Yoyo"}, {L::Increment, "Increment"}};
};

template <>
struct engine::EnumNames<Kestova::TweenBehaviorTypes::TweenTargetType> {
    using T = Kestova::TweenBehaviorTypes::TweenTargetType;
    static constexpr std::pair<T, const char*> values[] = {{T::From, "From"}, {T::To, "To"}};
};
