#pragma once
// Value animations as the game starts them: Tween::DoScale(transform, 1.2f, 0.35f).SetEase(Ease::CubicOut).
//
// Every starter returns a TweenCase handle (engine/tween/tween_system.h) that
// stays safe to keep and call after the tween ends. A tween runs in the tween
// system of the target's world, or of World::Current() when it has no
// target; without a current world nothing starts (logged, inactive handle).
//
// Rules that hold for every tween:
// - the first update after the start already advances by that frame's time;
//   a delay (SetDelay) counts down first;
// - the last step writes exactly the end value; a zero duration finishes on
//   the first update with the end value;
// - a tween with a target object (transform tweens always; the others when
//   given one) ends silently when that object is destroyed: no callback, no
//   further write;
// - callbacks may start and kill tweens: a killed tween stops at once, a new
//   one begins advancing with the next pass.
//
// Durations and delays are in seconds; negative ones count as 0.
// Positions are in world units, rotations are quaternions or Euler degrees.
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"

namespace engine {

class SceneObject;
class Transform;

class Tween {
public:
    Tween() = delete;

    // Any float, written through the setter every step (no target: the setter
    // must stay valid until the tween ends, or bind one with SetTarget).
    static TweenCase Float(float from, float to, float duration, std::function<void(float)> setter);

    // Transform tweens; the start value is read when the tween begins (after its delay).
    static TweenCase DoMove(Transform& transform, const glm::vec3& to, float duration);       // world position
    static TweenCase DoLocalMove(Transform& transform, const glm::vec3& to, float duration);  // local position
    static TweenCase DoRotate(Transform& transform, const glm::quat& to, float duration);     // world, slerp
    static TweenCase DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    static TweenCase DoLocalRotate(Transform& transform, const glm::quat& to, float duration);
    static TweenCase DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    static TweenCase DoScale(Transform& transform, const glm::vec3& to, float duration);  // local scale
    static TweenCase DoScale(Transform& transform, float uniform, float duration);

    // Values owned by a component (image colour, canvas group alpha, rect
    // position in reference pixels), given as getter or start value plus
    // setter. The target object may be null; when given, the tween ends with
    // it and KillTarget reaches it. A component wraps one of these in one line.
    static TweenCase Color(const SceneObject* target, std::function<engine::Color()> getter, const engine::Color& to,
                           float duration, std::function<void(const engine::Color&)> setter);
    static TweenCase Color(const SceneObject* target, const engine::Color& from, const engine::Color& to,
                           float duration, std::function<void(const engine::Color&)> setter);
    static TweenCase Alpha(const SceneObject* target, std::function<float()> getter, float to, float duration,
                           std::function<void(float)> setter);
    static TweenCase Alpha(const SceneObject* target, float from, float to, float duration,
                           std::function<void(float)> setter);
    static TweenCase AnchoredPosition(const SceneObject* target, std::function<glm::vec2()> getter,
                                      const glm::vec2& to, float duration,
                                      std::function<void(const glm::vec2&)> setter);
    static TweenCase AnchoredPosition(const SceneObject* target, const glm::vec2& from, const glm::vec2& to,
                                      float duration, std::function<void(const glm::vec2&)> setter);

    // Runs the callback once `delay` seconds have passed (scaled time unless
    // unscaled); Kill cancels it, Complete runs it now.
    static TweenCase DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);
    // Runs the callback in the tween update of the next frame: never in the
    // frame it was asked in. Asked between frames, it runs in the next Tick.
    static TweenCase NextFrame(std::function<void()> callback);

    // Scale to upScale, then to downScale; one handle for both legs, complete
    // after the second. A button press: PushScale(t, 1.2f, 1.0f, 0.35f, 0.2f, CubicOut, CubicIn, true).
    static TweenCase PushScale(Transform& transform, float upScale, float downScale, float upDuration,
                               float downDuration, Ease upEase, Ease downEase, bool unscaled);
    // Uniform scale from → to with upEase, to → from with downEase, legDuration
    // seconds per leg, repeated until killed. Starts at `from`.
    static TweenCase PingPongScale(Transform& transform, float from, float to, float legDuration, Ease upEase,
                                   Ease downEase, bool unscaled);

    // Tweens of the current world's tween system.
    static void KillAll();
    static int ActiveCount();
    // Kills the tweens whose target is the object (transform tweens of its transform included).
    static void KillTarget(const SceneObject& object);
};

}  // namespace engine
