/*
 * Plays one state at a time: the playhead moves through the state's clip, firing the events it
 * passes, and then the pose is written to the transforms. AnimationSystem::Update drives this
 * through Advance, which first takes at most one triggered transition and follows "next" when a
 * clip runs out. States are entered through Enter, which looks up the track targets for
 * SampleCurrent and raises a serial number. FireEvents compares that number to notice that a
 * receiver changed the state, and Advance then stops at once.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"

namespace engine {

namespace {

// A long frame over a very short looping clip wraps many times; past this
// many wraps in one frame the rest is skipped (its events with it) rather
// than firing hundreds of them.
constexpr int kMaxWrapsPerFrame = 32;

}  // namespace

void AnimatorState::Reflect(Fields& f) { f("name", name)("clip", clip)("speed", speed)("next", next); }
void AnimatorTransition::Reflect(Fields& f) { f("from", from)("trigger", trigger)("to", to); }

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Reflect(Fields& f) {
    f("states", states)("transitions", transitions)("defaultState", defaultState)("speed", speed);
    f("unscaledTime", unscaledTime);
}

std::int32_t Animator::StringToHash(std::string_view name) { return StringHash(name); }

// ---- triggers and states ------------------------------------------------------

void Animator::SetTrigger(std::int32_t id) {
    // A trigger is a flag, not a count: setting it twice before it is consumed still causes one
    // transition.
    if (!IsTriggerSet(id)) triggers_.push_back(id);
}

void Animator::ResetTrigger(std::int32_t id) { std::erase(triggers_, id); }

bool Animator::IsTriggerSet(std::int32_t id) const {
    return std::find(triggers_.begin(), triggers_.end(), id) != triggers_.end();
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].name : none;
}

// The index check matters for an empty name, which would otherwise match the empty string returned
// when no state is current.
bool Animator::IsInState(std::string_view name) const { return current_ >= 0 && currentStateName() == name; }

// Not wrapped or clamped here: 0.3 s into a 0.6 s clip gives 0.5. A clip of zero length counts as
// finished (1), a state without a clip as 0.
float Animator::normalizedTime() const {
    if (current_ < 0 || current_ >= static_cast<int>(states.size()) || !states[current_].clip) return 0.0f;
    float length = states[current_].clip->duration();
    return length > 0.0f ? stateTime_ / length : 1.0f;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    LogWarning(message);
}

// Compares the stored keys piecewise, so a repeated event without a receiver builds no strings.
// The size test makes the prefix and name cover the whole key.
bool Animator::Warned(std::string_view prefix, std::string_view name) const {
    for (const std::string& key : warned_)
        if (key.size() == prefix.size() + name.size() && key.starts_with(prefix) && key.ends_with(name)) return true;
    return false;
}

// The index must be valid. One binding is stored per track, null ones included, because
// SampleCurrent pairs bindings and tracks by index. The fresh_ flag lets events at exactly the
// entry time fire on the next Advance.
void Animator::Enter(int state, float time) {
    current_ = state;
    stateTime_ = std::max(time, 0.0f);
    fresh_ = true;
    ++entrySerial_;
    bindings_.clear();
    const AnimationClip* clip = states[state].clip;
    if (!clip) return;
    for (const AnimationTrack& track : clip->tracks) {
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        bindings_.emplace_back(target);
        if (!target)
            WarnOnce("path:" + clip->assetName() + ":" + track.path,
                     Format("[Animation] {0}: the clip '{1}' animates '{2}', which is not there", object().Path(),
                            clip->assetName(), track.path));
    }
}

// An unknown state leaves the current one playing. The start is a fraction of the clip: 0.5 of a
// 0.6 s clip begins at 0.3 s.
void Animator::Play(std::string_view state, float normalizedTime) {
    int index = FindState(state);
    if (index < 0) {
        LogWarning(Format("[Animation] {0}: no state '{1}' to play", object().Path(), state));
        return;
    }
    const AnimationClip* clip = states[index].clip;
    Enter(index, clip ? std::clamp(normalizedTime, 0.0f, 1.0f) * clip->duration() : 0.0f);
    SampleCurrent();
}

// The first match in authored order wins and consumes its trigger. Triggers that no transition
// uses from here stay set for a later state, as does one whose target state is missing.
void Animator::TakeTriggeredTransition() {
    if (triggers_.empty()) return;
    const std::string& here = states[current_].name;
    for (const AnimatorTransition& t : transitions) {
        if (!t.from.empty() && t.from != here) continue;
        std::int32_t id = StringToHash(t.trigger);
        if (!IsTriggerSet(id)) continue;
        int to = FindState(t.to);
        if (to < 0) {
            WarnOnce("to:" + t.to, Format("[Animation] {0}: the transition on '{1}' leads to no state '{2}'",
                                          object().Path(), t.trigger, t.to));
            continue;
        }
        ResetTrigger(id);
        Enter(to, 0.0f);
        return;
    }
}

// ---- playing ------------------------------------------------------------------

void Animator::OnEnabled() {
    world().GetOrAddSystem<AnimationSystem>().Add(this);
    // Enabling starts afresh: triggers set earlier are dropped and the default state plays from
    // its beginning.
    triggers_.clear();
    current_ = -1;
    if (states.empty()) return;
    int start = defaultState.empty() ? 0 : FindState(defaultState);
    if (start < 0) {
        WarnOnce("default:" + defaultState, Format("[Animation] {0}: no default state '{1}'; playing '{2}'",
                                                   object().Path(), defaultState, states[0].name));
        start = 0;
    }
    Enter(start, 0.0f);
    SampleCurrent();
}

void Animator::OnDisabled() {
    if (auto* system = world().FindSystem<AnimationSystem>()) system->Remove(this);
}

// Whenever FireEvents returns false this returns without touching stateTime_, which may by then
// belong to a state that a receiver entered.
void Animator::Advance(float seconds) {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    TakeTriggeredTransition();
    float real = std::max(seconds, 0.0f);  // seconds of this frame not yet played
    // Each pass plays one state; a chain of clips ending within one frame moves on.
    for (std::size_t pass = 0; pass <= states.size(); ++pass) {
        const AnimatorState& state = states[current_];
        const AnimationClip* clip = state.clip;
        // Negative speeds count as 0, so the playhead never runs backwards.
        const float rate = std::max(speed * state.speed, 0.0f);
        if (!clip) {
            // Without a clip there is no end to reach, so "next" is not followed; a trigger or
            // Play has to leave this state.
            stateTime_ += real * rate;
            fresh_ = false;
            break;
        }
        const float length = clip->duration();
        const bool includeStart = fresh_;
        fresh_ = false;
        float t = stateTime_;
        const float advance = real * rate;

        if (clip->loop && length > 0.0f) {
            float remaining = advance;
            bool includeFrom = includeStart;
            for (int wraps = 0;; ++wraps) {
                // A clip of 0.6 s at 0.5 with 0.3 to play fires the events up to 0.6, wraps with
                // 0.2 left and fires those from 0 to 0.2. Landing exactly on the end wraps to 0 as
                // well.
                if (t + remaining < length) {
                    if (!FireEvents(*clip, t, t + remaining, includeFrom)) return;
                    t += remaining;
                    break;
                }
                if (!FireEvents(*clip, t, length, includeFrom)) return;
                remaining -= length - t;
                t = 0.0f;
                includeFrom = true;
                // Leaves less than one clip length, so the next pass takes the branch above and
                // ends the loop.
                if (wraps >= kMaxWrapsPerFrame) remaining = std::fmod(remaining, length);
            }
            stateTime_ = t;
            break;
        }

        const float end = t + advance;
        // With no time passing, a state already played stays put even at its end, so a paused
        // animator does not move on to "next".
        if (end < length || (advance <= 0.0f && !includeStart)) {
            if (!FireEvents(*clip, t, end, includeStart)) return;
            stateTime_ = end;
            break;
        }
        // The clip ends within this frame.
        if (!FireEvents(*clip, t, length, includeStart)) return;
        stateTime_ = length;
        if (state.next.empty()) break;
        int next = FindState(state.next);
        if (next < 0) {
            WarnOnce("next:" + state.next, Format("[Animation] {0}: the state '{1}' goes on to no state '{2}'",
                                                  object().Path(), state.name, state.next));
            break;
        }
        // The clip's last pose stays on whatever the next state leaves alone.
        SampleCurrent();
        // Converts the overshoot back to unscaled seconds, as the next state has its own speed. At
        // rate 2, a 0.6 s clip at 0.5 given 0.1 s ends at 0.7, and 0.1 / 2 = 0.05 s passes on.
        real = rate > 0.0f ? (end - length) / rate : 0.0f;
        Enter(next, 0.0f);
    }
    SampleCurrent();
}

// The span excludes its start unless includeFrom is set, so an event on the boundary between two
// frames fires once. Returns false when the caller must stop.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    if (clip.events.empty()) return true;
    std::vector<const AnimationEvent*> due;
    // The list is taken out of the member while receivers run, so a nested call cannot clear it;
    // swapping back keeps its capacity.
    due.swap(dueScratch_);
    due.clear();
    for (const AnimationEvent& e : clip.events)
        if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) due.push_back(&e);
    // In time order, whatever order they were authored in: an insertion sort,
    // stable without std::stable_sort's buffer (a clip has a few events).
    for (std::size_t i = 1; i < due.size(); ++i)
        for (std::size_t j = i; j > 0 && due[j]->time < due[j - 1]->time; --j) std::swap(due[j], due[j - 1]);
    // A receiver that replays the same state also raises the serial, which comparing state indices
    // would miss.
    const std::uint64_t serial = entrySerial_;
    bool goOn = true;
    for (const AnimationEvent* e : due) {
        SendEvent(e->function);
        // A receiver may have switched the state, or disabled or destroyed us.
        if (!IsAlive() || !isActiveAndEnabled() || entrySerial_ != serial) {
            if (IsAlive() && isActiveAndEnabled()) SampleCurrent();
            goOn = false;
            break;
        }
    }
    // Destroyed: the component's memory stays until a safe point of the frame, so the list can go back.
    due.clear();
    due.swap(dueScratch_);
    return goOn;
}

void Animator::SendEvent(const std::string& name) {
    // Gathered first: a receiver may add or remove components while we call.
    std::vector<Ref<Component>> receivers;
    receivers.swap(receiversScratch_);
    receivers.clear();
    for (const auto& c : object().components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<IAnimationEventReceiver*>(c.get()))
            receivers.emplace_back(c.get());
    if (receivers.empty()) {
        if (!Warned("event:", name))
            WarnOnce("event:" + name,
                     Format("[Animation] {0}: no component takes the event '{1}'", object().Path(), name));
    }
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled())
            dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(name);
    receivers.clear();  // no handle kept to anything between events
    receivers.swap(receiversScratch_);
}

// Bindings whose transform has since been destroyed give null and are skipped. Clamping holds the
// last frame.
void Animator::SampleCurrent() {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const AnimationClip* clip = states[current_].clip;
    if (!clip) return;
    float t = std::clamp(stateTime_, 0.0f, clip->duration());
    for (std::size_t i = 0; i < clip->tracks.size() && i < bindings_.size(); ++i)
        if (Transform* target = bindings_[i].Get()) clip->tracks[i].Apply(*target, t);
}

// ---- system -------------------------------------------------------------------

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) { std::erase(animators_, animator); }

void AnimationSystem::Update(World& world) {
    // Event receivers may enable, disable or destroy animators meanwhile.
    scratch_.assign(animators_.begin(), animators_.end());
    // Walks a copy of handles: destroyed animators read as null, and ones added meanwhile wait for
    // the next update.
    for (const Ref<Animator>& ref : scratch_) {
        Animator* a = ref.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaledTime ? world.time().unscaledDeltaTime : world.time().deltaTime);
    }
}

}  // namespace engine
