/*
 * Advances pooled tween records by time and writes eased values to a setter or a transform. A
 * record goes from Start into the running list; Pass then drives Step, which reads the start value
 * once through Begin, writes through Apply and ends in Finish. Handles share the core with the
 * system and reach their record by index, with a count that keeps the record from being reused
 * under them. Ending a tween only changes its status, because user code may be on the stack; Sweep
 * releases callables and recycles records after the outermost pass. A record's setter must be
 * filled in between Start and its first step.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_internal.h"

namespace engine {

using tween_detail::Channel;
using tween_detail::Leg;
using tween_detail::Slot;
using tween_detail::Status;
using tween_detail::ValueKind;

namespace {

// The constructor takes w first while the vec4 keeps it last, so the order must change here and
// nowhere else.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

bool IsRotation(Channel c) { return c == Channel::Rotation || c == Channel::LocalRotation; }

const char* ChannelName(Channel c) {
    switch (c) {
        case Channel::None: return "call";
        case Channel::Float: return "float";
        case Channel::Vec2: return "vec2";
        case Channel::Color: return "colour";
        case Channel::Position: return "position";
        case Channel::LocalPosition: return "local position";
        case Channel::Rotation: return "rotation";
        case Channel::LocalRotation: return "local rotation";
        case Channel::Scale: return "scale";
    }
    // Reached only by a value outside the enum, since the cases cover every enumerator.
    return "?";
}

const char* KindName(ValueKind k) {
    switch (k) {
        case ValueKind::Float: return "float";
        case ValueKind::Vec2: return "vec2";
        case ValueKind::Vec3: return "vec3";
        case ValueKind::Quat: return "quat";
        case ValueKind::Color: return "Color";
    }
    return "?";
}

// Start value of leg i: the end of the leg before it.
const glm::vec4& LegFrom(const Slot& s, std::uint32_t i) { return i == 0 ? s.from : s.legs[i - 1].to; }

// For ended records only: a running one needs its legs and setter at the next step. Captures may
// own handles or start tweens in their destructors, so callers must expect the running list to
// grow during this call.
void ReleaseCallables(Slot& s) {
    // Assigning null runs the captures' destructors here, outside any pass.
    s.setFloat = nullptr;
    s.setVector = nullptr;
    s.getter = nullptr;
    s.onComplete = nullptr;
    s.target.Reset();
    s.legs.clear();  // keeps the capacity for the next tween in this record
}

}  // namespace

// ---------------------------------------------------------------------------
// TweenCase

TweenCase::TweenCase(std::shared_ptr<TweenCore> core, std::uint32_t index) : core_(std::move(core)), index_(index) {
    // The count keeps the record out of the free list, so the index cannot come to mean another
    // tween while this handle exists.
    core_->AddRef(index_);
}

TweenCase::TweenCase(const TweenCase& other) : core_(other.core_), index_(other.index_) {
    if (core_) core_->AddRef(index_);
}

// Takes over the other handle's count instead of adding one. The other is left without a core, so
// its destructor releases nothing.
TweenCase::TweenCase(TweenCase&& other) noexcept : core_(std::move(other.core_)), index_(other.index_) {}

TweenCase& TweenCase::operator=(const TweenCase& other) {
    // The copy raises the count before the old record's count drops, so self-assignment cannot
    // bring it to zero in between.
    TweenCase copy(other);
    *this = std::move(copy);
    return *this;
}

TweenCase& TweenCase::operator=(TweenCase&& other) noexcept {
    // Without this test a self-move would empty the handle and give up its tween.
    if (this == &other) return *this;
    // The old core is held locally so that it outlives the Release below, even if this handle was
    // its last owner.
    std::shared_ptr<TweenCore> old = std::move(core_);
    std::uint32_t oldIndex = index_;
    core_ = std::move(other.core_);
    index_ = other.index_;
    if (old) old->Release(oldIndex);
    return *this;
}

// Dropping a handle does not stop the tween; it only lets the record be reused once the tween has
// ended and been swept.
TweenCase::~TweenCase() {
    if (core_) core_->Release(index_);
}

// Gives null for an empty handle and for an ended tween, which is why the setters below do nothing
// in both cases and can still be chained.
TweenCore* TweenCase::Running() const {
    return core_ && core_->slot(index_).status == Status::Running ? core_.get() : nullptr;
}

bool TweenCase::IsActive() const { return Running() != nullptr; }

bool TweenCase::IsCompleted() const { return core_ && core_->slot(index_).status == Status::Completed; }

void TweenCase::Kill() {
    if (TweenCore* core = Running()) core->Kill(index_);
}

void TweenCase::Complete() {
    // The core is held for the call: the callback may drop the last other owner.
    if (Running()) std::shared_ptr<TweenCore>(core_)->Complete(index_);
}

TweenCase& TweenCase::SetEase(Ease ease) {
    if (TweenCore* core = Running()) {
        // Changes the last leg added, so SetEase after Then shapes the chained leg and leaves the
        // earlier ones alone.
        Leg& leg = core->slot(index_).legs.back();
        leg.ease = ease;
        leg.useCurve = false;
    }
    return *this;
}

TweenCase& TweenCase::SetCurve(const AnimationCurve& curve) {
    TweenCore* core = Running();
    if (!core) return *this;
    if (curve.empty()) {
        LogWarning("[Tween] SetCurve: the curve has no keys; easing unchanged");
        return *this;
    }
    Leg& leg = core->slot(index_).legs.back();
    // Copies into the key storage the leg already has; a curve of up to 8 keys fits the room
    // reserved in Start.
    leg.curve = curve;
    leg.useCurve = true;
    return *this;
}

TweenCase& TweenCase::SetDelay(float seconds) {
    TweenCore* core = Running();
    if (!core) return *this;
    Slot& s = core->slot(index_);
    if (s.begun) {
        LogWarning("[Tween] SetDelay: the tween has already begun; delay ignored");
        return *this;
    }
    s.delay = seconds > 0.0f ? seconds : 0.0f;  // NaN and negatives mean no delay
    return *this;
}

TweenCase& TweenCase::SetUnscaledTime(bool unscaled) {
    // Matters in the frame pass only; the fixed pass uses the fixed step whatever this flag says.
    if (TweenCore* core = Running()) core->slot(index_).unscaled = unscaled;
    return *this;
}

TweenCase& TweenCase::SetFixedUpdate(bool fixed) {
    if (TweenCore* core = Running()) core->slot(index_).fixed = fixed;
    return *this;
}

TweenCase& TweenCase::OnComplete(std::function<void()> callback) {
    // Replaces an earlier callback rather than adding to it. On a tween that has already ended the
    // callback is dropped, not run.
    if (TweenCore* core = Running()) core->slot(index_).onComplete = std::move(callback);
    return *this;
}

TweenCase& TweenCase::SetTarget(const SceneObject& object) {
    // For transform channels the target is also the object whose transform is read and written,
    // not just a lifetime guard.
    if (TweenCore* core = Running()) core->slot(index_).target = Ref<const SceneObject>(&object);
    return *this;
}

TweenCase& TweenCase::Then(float to, float duration, Ease ease) {
    if (TweenCore* core = Running()) core->AddLeg(index_, {to, 0, 0, 0}, ValueKind::Float, duration, ease);
    return *this;
}

TweenCase& TweenCase::Then(const glm::vec2& to, float duration, Ease ease) {
    if (TweenCore* core = Running()) core->AddLeg(index_, {to.x, to.y, 0, 0}, ValueKind::Vec2, duration, ease);
    return *this;
}

TweenCase& TweenCase::Then(const glm::vec3& to, float duration, Ease ease) {
    if (TweenCore* core = Running()) core->AddLeg(index_, glm::vec4(to, 0.0f), ValueKind::Vec3, duration, ease);
    return *this;
}

TweenCase& TweenCase::Then(const glm::quat& to, float duration, Ease ease) {
    if (TweenCore* core = Running()) core->AddLeg(index_, FromQuat(to), ValueKind::Quat, duration, ease);
    return *this;
}

TweenCase& TweenCase::Then(const engine::Color& to, float duration, Ease ease) {
    if (TweenCore* core = Running()) core->AddLeg(index_, to.ToVec4(), ValueKind::Color, duration, ease);
    return *this;
}

TweenCase& TweenCase::SetLoops(int cycles) {
    // Zero and one both play once. With 3, Step counts 3, 2, 1 and finishes at the end of the
    // cycle that begins with 1.
    if (TweenCore* core = Running()) core->slot(index_).cycles = cycles < 0 ? kForever : std::max(cycles, 1);
    return *this;
}

// ---------------------------------------------------------------------------
// TweenSystem

TweenSystem::TweenSystem() : core_(std::make_shared<TweenCore>()) {}

// Handles may keep the core alive longer than the system, so the tweens are ended and their
// captures released here, not when the last handle goes.
TweenSystem::~TweenSystem() { core_->Shutdown(); }

void TweenSystem::FixedStep(World& world) { core_->Pass(world, true); }

void TweenSystem::Update(World& world) { core_->Pass(world, false); }

void TweenSystem::KillAll() { core_->KillAll(); }

void TweenSystem::KillTarget(const SceneObject& object) { core_->KillTarget(object); }

int TweenSystem::ActiveCount() const { return core_->activeCount(); }

// ---------------------------------------------------------------------------
// TweenCore

TweenCore::~TweenCore() = default;

// Takes the most recently freed record or adds one. Only plain fields are reset, since the
// callables, target and legs were cleared before the record was recycled. It starts with no
// handles; inList protects it from reuse until Handle is called.
std::uint32_t TweenCore::Start(Channel channel, float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Room for a chained leg (pop, then shrink) and for authored curves of up to 8 keys: a record lent
        // again later takes no block for them.
        slots_.back().legs.reserve(2, 8);
    }
    Slot& s = slots_[index];
    s.status = Status::Running;
    s.channel = channel;
    s.begun = false;
    s.hasFrom = false;
    s.unscaled = false;
    s.fixed = false;
    s.inList = true;
    s.refs = 0;
    s.cycles = 1;
    s.leg = 0;
    s.delay = 0.0f;
    s.elapsed = 0.0f;
    s.readyFrame = 0;
    s.from = glm::vec4(0.0f);
    s.legs.emplace_back();
    s.legs.back().duration = duration;
    running_.push_back(index);
    ++activeCount_;
    // Started by a capture's destructor while the system goes away: ends at once.
    if (shutDown_) End(s, Status::Killed);
    return index;
}

TweenCase TweenCore::Handle(std::uint32_t index) { return TweenCase(shared_from_this(), index); }

// Converts the value to the channel's form and appends a leg that starts where the previous one
// ends. A value that does not fit is logged and leaves the tween unchanged.
void TweenCore::AddLeg(std::uint32_t index, const glm::vec4& to, ValueKind kind, float duration, Ease ease) {
    Slot& s = slots_[index];
    glm::vec4 value = to;
    bool fits = false;
    switch (s.channel) {
        case Channel::None: break;
        case Channel::Float: fits = kind == ValueKind::Float; break;
        case Channel::Vec2: fits = kind == ValueKind::Vec2; break;
        case Channel::Color: fits = kind == ValueKind::Color; break;
        case Channel::Position:
        case Channel::LocalPosition: fits = kind == ValueKind::Vec3; break;
        case Channel::Scale:
            fits = kind == ValueKind::Vec3 || kind == ValueKind::Float;
            // One number means uniform scale: 1.2 becomes (1.2, 1.2, 1.2).
            if (kind == ValueKind::Float) value = glm::vec4(to.x, to.x, to.x, 0.0f);
            break;
        case Channel::Rotation:
        case Channel::LocalRotation:
            fits = kind == ValueKind::Quat || kind == ValueKind::Vec3;
            // A vec3 on a rotation tween is read as Euler angles and stored as a quaternion, the
            // form Apply slerps.
            if (kind == ValueKind::Vec3) value = FromQuat(QuatFromEuler(glm::vec3(to)));
            break;
    }
    if (!fits) {
        LogError(Format("[Tween] Then: a {0} value does not fit a {1} tween; leg ignored", KindName(kind),
                        ChannelName(s.channel)));
        return;
    }
    Leg& leg = s.legs.emplace_back();
    leg.to = value;
    leg.duration = duration > 0.0f ? duration : 0.0f;
    leg.ease = ease;
}

void TweenCore::Pass(World& world, bool fixed) {
    const Time& time = world.time();
    const std::int64_t frame = time.frameCount;
    ++passDepth_;
    // Only the records running when the pass began: tweens started by a
    // callback wait for the next pass.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index each turn, because a callback that starts a tween may make the vector
        // reallocate.
        std::uint32_t index = running_[i];
        const Slot& s = slots_[index];
        // Each tween belongs to one of the two passes. With readyFrame 11, a record is passed over
        // in frame 10 and stepped from frame 11 on.
        if (s.status != Status::Running || s.fixed != fixed || s.readyFrame > frame) continue;
        float dt = fixed ? time.fixedDeltaTime : (s.unscaled ? time.unscaledDeltaTime : time.deltaTime);
        Step(index, dt);
    }
    --passDepth_;
    // A nested pass must not sweep: compacting the list would shift entries under the outer loop's
    // index.
    if (passDepth_ == 0) Sweep();
}

// Handles one frame for one tween: target check, delay, start value, then as many legs as the time
// covers.
void TweenCore::Step(std::uint32_t index, float dt) {
    Slot& s = slots_[index];
    if (s.target.IsDestroyed()) {
        End(s, Status::Killed);
        return;
    }
    if (s.delay > 0.0f) {
        s.delay -= dt;
        if (s.delay > kTimeEpsilon) return;
        // With 0.01 s of delay left and a 0.03 s frame, delay becomes -0.02 and the tween advances
        // by 0.02 s at once.
        dt = std::max(0.0f, -s.delay);  // the part of the frame after the delay still counts
        s.delay = 0.0f;
    }
    if (!s.begun && !Begin(s)) return;
    // Each turn finishes one leg and carries the rest of the frame into the next.
    for (;;) {
        const Leg& leg = s.legs[s.leg];
        s.elapsed += dt;
        if (s.elapsed + kTimeEpsilon < leg.duration) {
            // With elapsed starting at 0, a zero-length leg fails the test above and so never
            // reaches this division.
            Apply(s, LegFrom(s, s.leg), leg, s.elapsed / leg.duration);
            return;
        }
        // A 0.35 s leg at 0.34 s given a 0.03 s frame reaches 0.37 s, and 0.02 s passes to the
        // next leg. The finished leg's end value is not written on its own when another leg
        // follows.
        float leftover = std::max(0.0f, s.elapsed - leg.duration);
        s.elapsed = 0.0f;
        if (s.leg + 1 < s.legs.size()) {
            ++s.leg;
            dt = leftover;
            continue;
        }
        if (s.cycles == 1) {
            Finish(index);
            return;
        }
        if (s.cycles > 1) --s.cycles;
        // Each cycle restarts from the first start value, without reading the target again.
        s.leg = 0;
        float cycle = 0.0f;
        for (const Leg& l : s.legs) cycle += l.duration;
        // Must return here: with no length to use up the time, an endless loop would never leave
        // this function.
        if (cycle <= kTimeEpsilon) {
            ApplyEnd(s);  // an endless loop of zero length holds its end value
            return;
        }
        // Drops whole cycles a long frame has skipped: 1.2 s left over a 0.5 s cycle continues at
        // 0.2 s.
        dt = std::fmod(leftover, cycle);
    }
}

bool TweenCore::Begin(Slot& s) {
    // Set before the getter runs, so a getter that completes its own tween does not enter Begin
    // again.
    s.begun = true;
    if (s.hasFrom) return true;
    // Relies on the enum order: Position and everything after it are transform channels.
    if (s.channel >= Channel::Position) {
        const SceneObject* object = s.target.Get();
        if (!object) return true;
        const Transform& t = object->transform();
        switch (s.channel) {
            case Channel::Position: s.from = glm::vec4(t.position(), 0.0f); break;
            case Channel::LocalPosition: s.from = glm::vec4(t.localPosition(), 0.0f); break;
            case Channel::Rotation: s.from = FromQuat(t.rotation()); break;
            case Channel::LocalRotation: s.from = FromQuat(t.localRotation()); break;
            case Channel::Scale: s.from = glm::vec4(t.localScale(), 0.0f); break;
            default: break;
        }
    } else if (s.getter) {
        s.from = s.getter();
    }
    // The getter is user code and may have killed or completed this tween; the caller must then
    // stop.
    return s.status == Status::Running;
}

namespace {

// Setters are called without a check, so a Float, Vec2 or Color record must have its own before it
// is stepped or completed. With the target gone, a transform write does nothing.
void Write(Slot& s, const glm::vec4& v) {
    switch (s.channel) {
        case Channel::None: return;
        case Channel::Float: s.setFloat(v.x); return;
        case Channel::Vec2:
        case Channel::Color: s.setVector(v); return;
        default: break;
    }
    const SceneObject* object = s.target.Get();
    if (!object) return;
    Transform& t = object->transform();
    switch (s.channel) {
        case Channel::Position: t.SetPosition(glm::vec3(v)); break;
        case Channel::LocalPosition: t.SetLocalPosition(glm::vec3(v)); break;
        case Channel::Rotation: t.SetRotation(ToQuat(v)); break;
        case Channel::LocalRotation: t.SetLocalRotation(ToQuat(v)); break;
        case Channel::Scale: t.SetLocalScale(glm::vec3(v)); break;
        default: break;
    }
}

}  // namespace

void TweenCore::Apply(Slot& s, const glm::vec4& from, const Leg& leg, float progress) {
    // The curve is read within 0 to 1, but its result is not limited: going from 0 to 10, a value
    // of 1.1 writes 11.
    float e = leg.useCurve ? leg.curve.Evaluate(std::clamp(progress, 0.0f, 1.0f)) : EaseValue(leg.ease, progress);
    glm::vec4 v;
    if (e == 1.0f) {
        v = leg.to;  // exact, whatever the rounding of from + (to - from)
    } else if (IsRotation(s.channel)) {
        v = FromQuat(glm::slerp(ToQuat(from), ToQuat(leg.to), e));
    } else {
        v = from + (leg.to - from) * e;
    }
    Write(s, v);
}

// Bypasses easing, so a curve that does not finish at 1 still lands on the last leg's end value.
void TweenCore::ApplyEnd(Slot& s) { Write(s, s.legs.back().to); }

void TweenCore::Finish(std::uint32_t index) {
    Slot& s = slots_[index];
    ApplyEnd(s);
    if (s.status != Status::Running) return;  // the setter ended it
    // The status changes before the callback, which therefore sees a completed tween, no longer
    // counted as active, and cannot finish it a second time.
    End(s, Status::Completed);
    // Moved out: the callback may kill, complete or start tweens, this one included.
    std::function<void()> callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    if (callback) callback();
}

// The single place where a tween stops running. The status test lets activeCount_ drop only once
// per tween, however often it is killed.
void TweenCore::End(Slot& s, Status status) {
    if (s.status != Status::Running) return;
    s.status = status;
    --activeCount_;
}

void TweenCore::Kill(std::uint32_t index) { End(slots_[index], Status::Killed); }

// Jumps to the last leg's end whatever delay, legs or cycles remain: a scale going to 1.2 and then
// 1.0 is written as 1.0. The record stays in the running list until the next sweep.
void TweenCore::Complete(std::uint32_t index) {
    Slot& s = slots_[index];
    if (s.status != Status::Running) return;
    if (s.target.IsDestroyed()) {
        End(s, Status::Killed);
        return;
    }
    if (!s.begun && !Begin(s)) return;
    Finish(index);
}

void TweenCore::KillAll() {
    // Iterating directly is fine because End runs no user code, so the list cannot change here.
    for (std::uint32_t index : running_) End(slots_[index], Status::Killed);
}

void TweenCore::KillTarget(const SceneObject& object) {
    for (std::uint32_t index : running_) {
        Slot& s = slots_[index];
        // A tween without a target gives null here and is never matched.
        if (s.target.Get() == &object) End(s, Status::Killed);
    }
}

void TweenCore::Sweep() {
    // Index loop: releasing a capture may start tweens, which append here.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        std::uint32_t index = running_[i];
        if (slots_[index].status == Status::Running) {
            // Compacts in place and keeps the start order: with 5 ended, 3, 5, 7 becomes 3, 7.
            running_[kept++] = index;
            continue;
        }
        ReleaseCallables(slots_[index]);
        Slot& s = slots_[index];
        // Cleared only after the captures are gone. If one of them held the last handle to this
        // record, Release would otherwise recycle it while it is still being emptied.
        s.inList = false;
        if (s.refs == 0) Recycle(index);
    }
    running_.resize(kept);
}

void TweenCore::Release(std::uint32_t index) {
    Slot& s = slots_[index];
    --s.refs;
    // Whichever comes last, the sweep or the final handle, recycles the record.
    if (s.refs == 0 && !s.inList && s.status != Status::Running) Recycle(index);
}

void TweenCore::Recycle(std::uint32_t index) {
    Slot& s = slots_[index];
    // A second push of the same index would hand one record to two tweens.
    if (s.status == Status::Free) return;
    s.status = Status::Free;
    free_.push_back(index);
}

void TweenCore::Shutdown() {
    shutDown_ = true;
    KillAll();
    // Goes by index up to the current size, because a capture's destructor may start tweens; those
    // are born killed and are emptied here too.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Slot& s = slots_[running_[i]];
        ReleaseCallables(s);
        s.inList = false;
    }
    running_.clear();
}

}  // namespace engine
