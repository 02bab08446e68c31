/*
 * Starts tweens by filling slots in the TweenCore of a world, and hands each back as a TweenCase.
 * A call checks its callbacks, then StartOn picks the world, starts a slot on a channel and stores
 * the end value; the caller adds the start value or getter, the setter and any delay. Values of
 * all kinds travel as a vec4, so the lambdas stored here convert to and from the caller's type.
 * When nothing can be started, an error is logged and the caller gets an empty TweenCase. The
 * functions that kill or count look the system up without creating it.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_internal.h"

namespace engine {

using tween_detail::Channel;
using tween_detail::Slot;

namespace {

// The world a tween runs in: the target's, or the current one.
TweenCore* CoreFor(const SceneObject* target, const char* operation) {
    // A target's own world wins even when another one is current, so the current world matters
    // only for tweens without a target.
    World* world = target ? &target->world() : World::Current();
    if (!world) {
        LogError(Format("[Tween] {0}: no current world; nothing started", operation));
        return nullptr;
    }
    if (world->dormant()) {
        LogError(Format("[Tween] {0}: the target lives in a dormant world; nothing started", operation));
        return nullptr;
    }
    // The first tween started in a world adds its TweenSystem; no separate setup is needed.
    return &world->GetOrAddSystem<TweenSystem>().core();
}

float CheckedDuration(float duration, const char* operation) {
    // Written so that NaN fails the comparison too: -1 and NaN both become 0 with a warning, while
    // 0 itself passes silently.
    if (duration >= 0.0f) return duration;
    LogWarning(Format("[Tween] {0}: duration {1} is not a positive number; 0 used", operation, duration));
    return 0.0f;
}

// The result of a start: a core and the index of the slot in it. A null core means nothing
// started, so check it before calling slot(), which dereferences it; handle() copes with null.
// slot() looks the slot up anew on each call rather than keeping a reference.
struct Started {
    TweenCore* core = nullptr;
    std::uint32_t index = 0;
    Slot& slot() const { return core->slot(index); }
    TweenCase handle() const { return core ? core->Handle(index) : TweenCase(); }
};

// Shared by every tween started here. The world is settled first, so a refused start takes no slot
// and gives no duration warning. The caller must still fill in the setter, or the callback, on the
// returned slot.
Started StartOn(const SceneObject* target, Channel channel, float duration, const glm::vec4& to,
                const char* operation) {
    TweenCore* core = CoreFor(target, operation);
    if (!core) return {};
    std::uint32_t index = core->Start(channel, CheckedDuration(duration, operation));
    Slot& s = core->slot(index);
    // The end value belongs to the leg, not the slot, so Start has to leave at least one leg in
    // place.
    s.legs.back().to = to;
    if (target) s.target = Ref<const SceneObject>(target);
    return {core, index};
}

// Takes the transform's object as the target, so the tween runs in that object's world. No setter
// or start value is stored here; the channel alone tells the core what to animate.
Started StartTransform(Transform& transform, Channel channel, const glm::vec4& to, float duration,
                       const char* operation) {
    return StartOn(&transform.object(), channel, duration, to, operation);
}

// Packed as x, y, z, w, although glm's quaternion constructor takes w first; the identity becomes
// (0, 0, 0, 1). Code that unpacks a rotation channel must use the same order.
glm::vec4 QuatValue(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Callers with a getter pass both tests joined, so a missing getter is refused here under the same
// message.
bool HasSetter(bool present, const char* operation) {
    if (!present) LogError(Format("[Tween] {0}: no setter; nothing started", operation));
    return present;
}

}  // namespace

// Has no target, so it runs in the current world and KillTarget has no object to find it by.
TweenCase Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
    if (!HasSetter(static_cast<bool>(setter), "Float")) return {};
    Started t = StartOn(nullptr, Channel::Float, duration, {to, 0, 0, 0}, "Float");
    if (!t.core) return {};
    // A scalar uses x alone. hasFrom marks the start value as given, which is why no getter is
    // stored.
    t.slot().from = {from, 0, 0, 0};
    t.slot().hasFrom = true;
    t.slot().setFloat = std::move(setter);
    return t.handle();
}

TweenCase Tween::DoMove(Transform& transform, const glm::vec3& to, float duration) {
    return StartTransform(transform, Channel::Position, glm::vec4(to, 0.0f), duration, "DoMove").handle();
}

TweenCase Tween::DoLocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return StartTransform(transform, Channel::LocalPosition, glm::vec4(to, 0.0f), duration, "DoLocalMove").handle();
}

TweenCase Tween::DoRotate(Transform& transform, const glm::quat& to, float duration) {
    // Normalised first, so a scaled quaternion still names a pure rotation: (0, 0, 0, 2) in x, y,
    // z, w order becomes (0, 0, 0, 1).
    return StartTransform(transform, Channel::Rotation, QuatValue(glm::normalize(to)), duration, "DoRotate").handle();
}

TweenCase Tween::DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return DoRotate(transform, QuatFromEuler(eulerDegrees), duration);
}

TweenCase Tween::DoLocalRotate(Transform& transform, const glm::quat& to, float duration) {
    return StartTransform(transform, Channel::LocalRotation, QuatValue(glm::normalize(to)), duration,
                          "DoLocalRotate")
        .handle();
}

TweenCase Tween::DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return DoLocalRotate(transform, QuatFromEuler(eulerDegrees), duration);
}

TweenCase Tween::DoScale(Transform& transform, const glm::vec3& to, float duration) {
    return StartTransform(transform, Channel::Scale, glm::vec4(to, 0.0f), duration, "DoScale").handle();
}

TweenCase Tween::DoScale(Transform& transform, float uniform, float duration) {
    return DoScale(transform, glm::vec3(uniform), duration);
}

TweenCase Tween::Color(const SceneObject* target, std::function<engine::Color()> getter, const engine::Color& to,
                       float duration, std::function<void(const engine::Color&)> setter) {
    if (!HasSetter(setter && getter, "Color")) return {};
    Started t = StartOn(target, Channel::Color, duration, to.ToVec4(), "Color");
    if (!t.core) return {};
    // The start colour is left to the getter instead of being read now, so hasFrom is not touched;
    // whatever the getter captures must stay valid while the tween holds it.
    t.slot().getter = [get = std::move(getter)] { return get().ToVec4(); };
    t.slot().setVector = [set = std::move(setter)](const glm::vec4& v) { set(engine::Color::FromVec4(v)); };
    return t.handle();
}

TweenCase Tween::Color(const SceneObject* target, const engine::Color& from, const engine::Color& to, float duration,
                       std::function<void(const engine::Color&)> setter) {
    if (!HasSetter(static_cast<bool>(setter), "Color")) return {};
    Started t = StartOn(target, Channel::Color, duration, to.ToVec4(), "Color");
    if (!t.core) return {};
    // With both ends given, the start is fixed at the call and no getter is needed.
    t.slot().from = from.ToVec4();
    t.slot().hasFrom = true;
    t.slot().setVector = [set = std::move(setter)](const glm::vec4& v) { set(engine::Color::FromVec4(v)); };
    return t.handle();
}

TweenCase Tween::Alpha(const SceneObject* target, std::function<float()> getter, float to, float duration,
                       std::function<void(float)> setter) {
    if (!HasSetter(setter && getter, "Alpha")) return {};
    // Runs on the same scalar channel as Float, hence setFloat rather than setVector; unlike
    // Float, it can be tied to a target.
    Started t = StartOn(target, Channel::Float, duration, {to, 0, 0, 0}, "Alpha");
    if (!t.core) return {};
    t.slot().getter = [get = std::move(getter)] { return glm::vec4(get(), 0, 0, 0); };
    t.slot().setFloat = std::move(setter);
    return t.handle();
}

TweenCase Tween::Alpha(const SceneObject* target, float from, float to, float duration,
                       std::function<void(float)> setter) {
    if (!HasSetter(static_cast<bool>(setter), "Alpha")) return {};
    Started t = StartOn(target, Channel::Float, duration, {to, 0, 0, 0}, "Alpha");
    if (!t.core) return {};
    t.slot().from = {from, 0, 0, 0};
    t.slot().hasFrom = true;
    t.slot().setFloat = std::move(setter);
    return t.handle();
}

TweenCase Tween::AnchoredPosition(const SceneObject* target, std::function<glm::vec2()> getter, const glm::vec2& to,
                                  float duration, std::function<void(const glm::vec2&)> setter) {
    if (!HasSetter(setter && getter, "AnchoredPosition")) return {};
    Started t = StartOn(target, Channel::Vec2, duration, {to.x, to.y, 0, 0}, "AnchoredPosition");
    if (!t.core) return {};
    // Widens to a vec4 with zeros in z and w; the setter below drops them again.
    t.slot().getter = [get = std::move(getter)] {
        glm::vec2 v = get();
        return glm::vec4(v.x, v.y, 0, 0);
    };
    t.slot().setVector = [set = std::move(setter)](const glm::vec4& v) { set(glm::vec2(v.x, v.y)); };
    return t.handle();
}

TweenCase Tween::AnchoredPosition(const SceneObject* target, const glm::vec2& from, const glm::vec2& to,
                                  float duration, std::function<void(const glm::vec2&)> setter) {
    if (!HasSetter(static_cast<bool>(setter), "AnchoredPosition")) return {};
    Started t = StartOn(target, Channel::Vec2, duration, {to.x, to.y, 0, 0}, "AnchoredPosition");
    if (!t.core) return {};
    t.slot().from = {from.x, from.y, 0, 0};
    t.slot().hasFrom = true;
    t.slot().setVector = [set = std::move(setter)](const glm::vec4& v) { set(glm::vec2(v.x, v.y)); };
    return t.handle();
}

TweenCase Tween::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
    if (!callback) {
        LogError("[Tween] DelayedCall: no callback; nothing started");
        return {};
    }
    // A tween that animates nothing: no channel and zero duration, so the wait comes from delay
    // alone and the callback runs as its completion.
    Started t = StartOn(nullptr, Channel::None, 0.0f, glm::vec4(0.0f), "DelayedCall");
    if (!t.core) return {};
    // A negative or NaN delay becomes 0, without a warning.
    t.slot().delay = delay > 0.0f ? delay : 0.0f;
    t.slot().unscaled = unscaled;
    t.slot().onComplete = std::move(callback);
    return t.handle();
}

TweenCase Tween::NextFrame(std::function<void()> callback) {
    if (!callback) {
        LogError("[Tween] NextFrame: no callback; nothing started");
        return {};
    }
    World* world = World::Current();
    Started t = StartOn(nullptr, Channel::None, 0.0f, glm::vec4(0.0f), "NextFrame");
    // This check also guards world below: CoreFor refuses a null current world, so past this point
    // it is not null.
    if (!t.core) return {};
    // frameCount counts finished frames: inside a Tick it is this frame's number.
    const Time& time = world->time();
    // With frameCount 10, a call made inside a frame gives 11, so the callback cannot run in the
    // frame that asked for it. Between frames it gives 10, the number of the frame about to run.
    t.slot().readyFrame = world->inFrame() ? time.frameCount + 1 : time.frameCount;
    t.slot().onComplete = std::move(callback);
    return t.handle();
}

// Two legs on one tween: to upScale, then on to downScale. The start scale is not given, and
// downScale is where it ends, so pass the resting scale there.
TweenCase Tween::PushScale(Transform& transform, float upScale, float downScale, float upDuration,
                           float downDuration, Ease upEase, Ease downEase, bool unscaled) {
    return DoScale(transform, upScale, upDuration)
        .SetEase(upEase)
        .Then(downScale, downDuration, downEase)
        .SetUnscaledTime(unscaled);
}

TweenCase Tween::PingPongScale(Transform& transform, float from, float to, float legDuration, Ease upEase,
                               Ease downEase, bool unscaled) {
    Started t = StartTransform(transform, Channel::Scale, glm::vec4(glm::vec3(to), 0.0f), legDuration,
                               "PingPongScale");
    if (!t.core) return {};
    t.slot().from = glm::vec4(glm::vec3(from), 0.0f);
    t.slot().hasFrom = true;
    // The second leg returns to from, so each round begins where the last one ended, without a
    // jump. With from 1, to 1.2 and legs of 0.5 s, one round goes 1, 1.2, 1 in a second. It has no
    // last round, so it has to be stopped from outside.
    return t.handle()
        .SetEase(upEase)
        .Then(from, legDuration, downEase)
        .SetLoops(TweenCase::kForever)
        .SetUnscaledTime(unscaled);
}

// Reaches the current world only; tweens whose targets live in another world are untouched.
// Without a world or a system it does nothing.
void Tween::KillAll() {
    World* world = World::Current();
    if (TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr) system->KillAll();
}

int Tween::ActiveCount() {
    World* world = World::Current();
    TweenSystem* system = world ? world->FindSystem<TweenSystem>() : nullptr;
    return system ? system->ActiveCount() : 0;
}

void Tween::KillTarget(const SceneObject& object) {
    // Searches the object's own world, the same one CoreFor chose when the tween was started on
    // it, so this works whichever world is current.
    if (TweenSystem* system = object.world().FindSystem<TweenSystem>()) system->KillTarget(object);
}

}  // namespace engine
