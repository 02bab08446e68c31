#pragma once
// Inside of the tween system: pooled tween records and the stepping core.
// The facade and the tests use it; the game does not.
//
// Records live in a deque (push_back keeps references valid, so a callback
// may start tweens while a record is being stepped) and are reused through a
// free list. A record goes back to the free list only once it has ended, has
// left the running list, and no handle refers to it; until then its outcome
// (completed or killed) stays readable through its handles.
//
// Anything a callback does while a pass runs is safe: a killed tween stops at
// once (its status changes), but its callables are released only when the
// pass is over, because one of them may be running at that moment.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class SceneObject;
class TweenCase;
class World;

namespace tween_detail {

// What a tween writes to. Values are kept in a vec4 whatever the kind:
// x for floats, xy for vec2, xyz for positions and scale, xyzw for colours
// (r, g, b, a) and rotations (quaternion x, y, z, w).
enum class Channel : std::uint8_t {
    None,  // a delayed or next-frame call
    Float,
    Vec2,
    Color,
    Position,       // world position of the target's transform
    LocalPosition,
    Rotation,       // world rotation, slerped
    LocalRotation,
    Scale,          // local scale
};

enum class Status : std::uint8_t { Free, Running, Completed, Killed };

struct Leg {
    glm::vec4 to{0.0f};
    float duration = 0.0f;  // seconds
    Ease ease = Ease::Linear;
    bool useCurve = false;
    AnimationCurve curve;
};

// The legs of one record. Clearing keeps the elements, and each kept leg has
// room for a few curve keys from the start, so a curve copied into a leg
// (SetCurve) takes no heap block.
class LegList {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Leg& operator[](std::size_t i) { return items_[i]; }
    const Leg& operator[](std::size_t i) const { return items_[i]; }
    Leg& back() { return items_[count_ - 1]; }
    const Leg& back() const { return items_[count_ - 1]; }
    const Leg* begin() const { return items_.data(); }
    const Leg* end() const { return items_.data() + count_; }
    // Makes n legs ready, each with room for `keys` curve keys.
    void reserve(std::size_t n, std::size_t keys) {
        items_.reserve(n);
        while (items_.size() < n) items_.emplace_back().curve.keys.reserve(keys);
    }
    void clear() { count_ = 0; }
    Leg& emplace_back() {
        if (count_ == items_.size()) {
            items_.emplace_back();
        } else {
            Leg& leg = items_[count_];
            AnimationCurve kept = std::move(leg.curve);  // unused until SetCurve copies over it
            leg = Leg{};
            leg.curve = std::move(kept);
        }
        return items_[count_++];
    }

private:
    std::vector<Leg> items_;
    std::size_t count_ = 0;
};

struct Slot {
    Status status = Status::Free;
    Channel channel = Channel::None;
    bool begun = false;     // the delay is over and the start value is known
    bool hasFrom = false;   // start value given, not read from the target
    bool unscaled = false;
    bool fixed = false;
    bool inList = false;    // still in the running list (not yet swept)
    int refs = 0;           // handles referring to this record
    int cycles = 1;         // cycles left including the current one; < 0 forever
    std::uint32_t leg = 0;  // current leg
    float delay = 0.0f;     // seconds left before the first step
    float elapsed = 0.0f;   // seconds into the current leg
    std::int64_t readyFrame = 0;  // no step before this frame count (next-frame calls)
    glm::vec4 from{0.0f};         // start value of the first leg
    LegList legs;                 // at least one while running
    Ref<const SceneObject> target;  // liveness; the transform for transform channels
    std::function<void(float)> setFloat;              // Float
    std::function<void(const glm::vec4&)> setVector;  // Vec2, Color
    std::function<glm::vec4()> getter;                // start value when not given
    std::function<void()> onComplete;
};

// Which Then overload was used; checked against the channel.
enum class ValueKind : std::uint8_t { Float, Vec2, Vec3, Quat, Color };

}  // namespace tween_detail

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    using Slot = tween_detail::Slot;
    using Channel = tween_detail::Channel;
    using Status = tween_detail::Status;

    // Times within this many seconds of an end count as reached, so that
    // 25 frames of 0.02 s finish a 0.5 s tween despite float rounding.
    static constexpr float kTimeEpsilon = 1e-5f;

    ~TweenCore();

    // A running record with one leg; the caller fills the callables.
    std::uint32_t Start(Channel channel, float duration);
    Slot& slot(std::uint32_t index) { return slots_[index]; }
    TweenCase Handle(std::uint32_t index);

    void Pass(World& world, bool fixed);
    void Kill(std::uint32_t index);
    void Complete(std::uint32_t index);
    void KillAll();
    void KillTarget(const SceneObject& object);
    int activeCount() const { return activeCount_; }
    // Records ever created (running, ended, free); for tests of reuse.
    std::size_t capacity() const { return slots_.size(); }

    // Handle bookkeeping.
    void AddRef(std::uint32_t index) { ++slots_[index].refs; }
    void Release(std::uint32_t index);

    // Called by the system's destructor: everything ends, callables go.
    void Shutdown();

    void AddLeg(std::uint32_t index, const glm::vec4& to, tween_detail::ValueKind kind, float duration, Ease ease);

private:
    void Step(std::uint32_t index, float dt);
    bool Begin(Slot& s);  // false when a callable ended the tween meanwhile
    void Apply(Slot& s, const glm::vec4& from, const tween_detail::Leg& leg, float progress);
    void ApplyEnd(Slot& s);
    void Finish(std::uint32_t index);  // completes and runs the callback
    void End(Slot& s, Status status);
    void Sweep();
    void Recycle(std::uint32_t index);

    std::deque<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> running_;  // records started and not yet swept
    int activeCount_ = 0;
    int passDepth_ = 0;
    bool shutDown_ = false;
};

}  // namespace engine
