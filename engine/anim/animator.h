#pragma once
// Animator: plays AnimationClips on its object through a tiny state machine.
//   {"type": "Animator", "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "anim/wings_idle"},
//               {"name": "Flap", "clip": "anim/wings_flap", "next": "Idle"}],
//    "transitions": [{"from": "Idle", "trigger": "Start", "to": "Flap"}]}
// Each frame, after the components' updates (the animation system's frame
// work), an enabled animator
//   1. takes the first transition out of the current state (or out of any
//      state, when "from" is empty) whose trigger is set, consuming the trigger,
//   2. moves the state's playhead by the scaled frame time times speed,
//      firing the clip's events it passes or lands on (each once, even when a
//      long frame skips over several), and at the end of a clip that does not
//      loop goes on to the state's "next" (the rest of the frame plays there),
//      or holds the last frame when it has none,
//   3. writes the clip's values at the playhead to the transforms.
// Triggers stay set until a transition takes them (or ResetTrigger). Events
// go to every active and enabled component of the animator's object that
// implements IAnimationEventReceiver, in component order. A state switch is
// immediate (no blending). Enabling the animator starts its default state
// from the beginning with no trigger set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

class AnimationClip;
struct AnimationEvent;
class Transform;

// Implemented by components that want a clip's events ("StartWingDown").
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;  // null: an empty state (nothing animated, never ends)
    float speed = 1.0f;                   // playback rate; 0 pauses the state
    std::string next;                     // state after a clip that does not loop; "": hold the last frame
    void Reflect(Fields& fields);
};

struct AnimatorTransition {
    std::string from;     // state name; "": from any state
    std::string trigger;  // trigger name (see Animator::StringToHash)
    std::string to;       // state name
    void Reflect(Fields& fields);
};

class Animator : public Component {
public:
    // ---- authored ----
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // "": the first state
    float speed = 1.0f;        // multiplies every state's speed
    bool unscaledTime = false; // advance with unscaled time (menus while paused)

    Animator();
    ~Animator() override;

    // The id triggers and states are kept by: engine::StringHash of the name,
    // stable across runs so the game can keep ids in constants.
    static std::int32_t StringToHash(std::string_view name);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(std::int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(std::int32_t id);
    bool IsTriggerSet(std::int32_t id) const;

    // Switches to the state now, its playhead at normalizedTime (0..1 of the
    // clip). An unknown name logs an "[Animation]" warning and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    // Name of the current state; "" when there is none (no states).
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const;
    // Seconds since the current state started (held at the clip's end when it
    // does not loop; wrapped when it does).
    float stateTime() const { return stateTime_; }
    // stateTime over the clip's duration (0 for an empty state).
    float normalizedTime() const;

    // One frame of the state machine with the given seconds (before speed).
    // The animation system calls it every frame; public for tools and tests.
    void Advance(float seconds);

    void Reflect(Fields& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    int FindState(std::string_view name) const;
    void Enter(int state, float time);
    void TakeTriggeredTransition();
    // Fires events with time in (from, to], or [from, to] when includeFrom;
    // false when a receiver switched, disabled or destroyed this animator.
    bool FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void SendEvent(const std::string& name);
    void SampleCurrent();
    void WarnOnce(const std::string& key, const std::string& message);
    // The warning keyed prefix + name was given already (asked without making the key).
    bool Warned(std::string_view prefix, std::string_view name) const;

    int current_ = -1;
    float stateTime_ = 0.0f;
    bool fresh_ = false;                // the playhead has not moved since the state began
    std::uint64_t entrySerial_ = 0;     // moves on every state entry
    std::vector<std::int32_t> triggers_;
    std::vector<Ref<Transform>> bindings_;  // per track of the current clip; null: path missing
    std::vector<std::string> warned_;
    // Lent to FireEvents and SendEvent (swapped out while in use, so a call
    // from inside a receiver gets lists of its own): events every frame take no heap block.
    std::vector<const AnimationEvent*> dueScratch_;
    std::vector<Ref<Component>> receiversScratch_;
};

// Advances every enabled animator of a world once a frame (after the
// components' updates). Added on demand by the first animator enabled.
class AnimationSystem : public WorldSystem {
public:
    void Update(World& world) override;
    void Add(Animator* animator);
    void Remove(Animator* animator);
    std::size_t animatorCount() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
    std::vector<Ref<Animator>> scratch_;
};

}  // namespace engine
