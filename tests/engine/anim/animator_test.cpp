/*
 * Checks how clips write poses into transforms and how the animator runs states, triggers and
 * events on top of them. The fixture builds a small world in which a looping idle and a one-shot
 * flap share a winged object with a listener. Most tests call Advance through Steps, which gives
 * exact control of the frame lengths; the trigger test goes through a whole world tick instead.
 * The listener marks each event with the step it arrived in, so the expected strings pin down both
 * the order and the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

// Keeps every event it gets, with the number of the step it came in.
class Listener : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> got;
    // Raised by Steps after each Advance, so events of the first frame carry @0.
    int step = 0;
    // Runs inside the delivery of an event, which lets a test change the animator while it is
    // still working through a frame.
    std::function<void(const std::string&)> onEvent;
    void OnAnimationEvent(const std::string& name) override {
        got.push_back(name + "@" + std::to_string(step));
        if (onEvent) onEvent(name);
    }
};

AnimationClip Clip(float length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimationClip clip;
    clip.length = length;
    clip.loop = loop;
    clip.events = std::move(events);
    return clip;
}

// A wings object with one child, an animator with an idle and a flap state,
// and a listener beside the animator.
class Animation : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        idle = Clip(1.0f, true, {{0.0f, "IdleState"}});
        idle.SetAssetName("test/idle");
        flap = Clip(0.5f, false, {{0.0f, "StartWingDown"}, {0.25f, "EndWingDown"}, {0.45f, "Folded"}});
        flap.SetAssetName("test/flap");
        AnimationTrack wing;
        wing.path = "Wing";
        wing.property = AnimatedProperty::LocalRotation;
        // From 0 to -40 degrees over the clip's 0.5 s, that is -80 degrees per second; the angles
        // expected below follow from this.
        wing.z = AnimationCurve::Linear(0, 0, 0.5f, -40);
        flap.tracks.push_back(wing);

        wings = world.CreateObject("Wings");
        world.CreateObject("Wing", &wings->transform());
        listener = wings->AddComponent<Listener>();
        // Inactive while the animator is added, so its states and transitions are filled in before
        // activation enables it.
        wings->SetActive(false);
        animator = wings->AddComponent<Animator>();
        // The last field names the state that follows when the clip ends: flap returns to idle,
        // while idle loops and names none.
        animator->states = {{"Idle", &idle, 1.0f, ""}, {"Flap", &flap, 1.0f, "Idle"}};
        animator->transitions = {{"Idle", "Start", "Flap"}};
        wings->SetActive(true);
    }
    // Advances by each step in turn, numbering the steps for the listener.
    void Steps(const std::vector<float>& steps) {
        for (float s : steps) {
            animator->Advance(s);
            ++listener->step;
        }
    }
    Transform& wing() { return *wings->transform().Find("Wing"); }

    World world;
    AnimationClip idle, flap;
    SceneObject* wings = nullptr;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

TEST(AnimationClipSampling, WritesEachTrackAtTheTimeAndClampsOutsideTheClip) {
    World world;
    SceneObject* root = world.CreateObject("Root");
    Transform& arm = world.CreateObject("Arm", &root->transform())->transform();
    arm.SetLocalPosition({0, 0, 3});
    AnimationClip clip = Clip(1.0f, false);
    AnimationTrack move{"Arm", AnimatedProperty::LocalPosition, AnimationCurve::Linear(0, 0, 1, 2), {}, {}};
    AnimationTrack turn{"Arm", AnimatedProperty::LocalRotation, {}, {}, AnimationCurve::Linear(0, 0, 1, 90)};
    // An empty path means the object handed to Sample itself, not a child.
    AnimationTrack grow{"", AnimatedProperty::LocalScale, {}, AnimationCurve::Linear(0, 1, 1, 3), {}};
    clip.tracks = {move, turn, grow};

    struct Case {
        float time;
        float x, angle, scaleY;
    };
    // Halfway through, the linear curves give x 1, angle 45 and scale 2. Times 2 and -1 lie
    // outside the clip and must give the same pose as its last and first key.
    for (const Case& c : {Case{0.0f, 0, 0, 1}, Case{0.5f, 1, 45, 2}, Case{1.0f, 2, 90, 3}, Case{2.0f, 2, 90, 3},
                          Case{-1.0f, 0, 0, 1}}) {
        clip.Sample(root->transform(), c.time);
        EXPECT_NEAR(arm.localPosition().x, c.x, 1e-5f) << "t " << c.time;
        EXPECT_EQ(arm.localPosition().z, 3.0f);  // no keys on z: left as it was
        EXPECT_NEAR(arm.localEulerAngles().z, c.angle, 1e-3f) << "t " << c.time;
        EXPECT_NEAR(root->transform().localScale().y, c.scaleY, 1e-5f) << "t " << c.time;
        EXPECT_EQ(root->transform().localScale().x, 1.0f);
    }
}

// Without a set length the later of the last key and the last event counts: 0.8, then 1.2 once the
// event is added. A set length wins even when it is shorter, as 0.5 is here.
TEST(AnimationClipSampling, LengthFallsBackToTheLastKeyOrEvent) {
    AnimationClip clip;
    clip.tracks.push_back({"", AnimatedProperty::LocalPosition, AnimationCurve::Linear(0, 0, 0.8f, 1), {}, {}});
    EXPECT_FLOAT_EQ(clip.duration(), 0.8f);
    clip.events.push_back({1.2f, "Late"});
    EXPECT_FLOAT_EQ(clip.duration(), 1.2f);
    clip.length = 0.5f;
    EXPECT_FLOAT_EQ(clip.duration(), 0.5f);
}

TEST_F(Animation, ATriggerSwitchesToItsStateOnTheNextFrame) {
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(Animator::StringToHash("Start"), StringHash("Start"));
    animator->SetTrigger(Animator::StringToHash("Start"));
    EXPECT_TRUE(animator->IsInState("Idle"));  // triggers are taken by the animator's own frame work
    world.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("Flap"));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Start")));
    // Euler angles read back between 0 and 360, so -8 appears as 352. The value also shows that
    // the tick which takes the trigger already moves the flap on by its full 0.1 s.
    EXPECT_NEAR(wing().localEulerAngles().z, 360.0f - 8.0f, 1e-2f);  // 0.1 s into a 0.5 s turn to -40

    // A trigger with no way out of the current state waits for one.
    animator->SetTrigger("Start");
    world.Tick(0.1f);
    EXPECT_TRUE(animator->IsInState("Flap"));
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Start")));
    animator->ResetTrigger("Start");
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Start")));
}

struct EventCase {
    const char* name;
    std::vector<float> steps;  // seconds per frame
    std::vector<std::string> expected;
};

class AnimationEvents : public Animation, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEvents, FireOnceEachWhenThePlayheadPassesOrLandsOnThem) {
    animator->Play("Flap");
    // Cleared after Play and yet StartWingDown is expected at @0: an event at time 0 comes with
    // the first Advance, not with Play.
    listener->got.clear();
    std::vector<float> steps = GetParam().steps;
    // These steps also finish a flap that the case left midway: after 0.3 s in the paused case,
    // the first of them passes 0.45 and fires Folded@3.
    steps.insert(steps.end(), {0.3f, 0.3f});  // back in idle, nothing of the flap fires again
    Steps(steps);
    std::vector<std::string> got;
    // Idle fires its own event once the flap is over; it is left out so that the cases list flap
    // events only.
    for (const std::string& e : listener->got)
        if (e.rfind("IdleState", 0) != 0) got.push_back(e);
    EXPECT_EQ(got, GetParam().expected);
}

// An event belongs to the frame whose end reaches or passes its time. With frames of 0.1 s,
// EndWingDown at 0.25 falls in the third frame, @2; with frames of 0.25 s the first one lands
// right on it, @0. A frame of length zero still delivers the event at time 0, but not a second
// time.
INSTANTIATE_TEST_SUITE_P(
    Frames, AnimationEvents,
    ::testing::Values(
        EventCase{"ShortFrames", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {"StartWingDown@0", "EndWingDown@2", "Folded@4"}},
        EventCase{"LandingExactly", {0.25f, 0.25f}, {"StartWingDown@0", "EndWingDown@0", "Folded@1"}},
        EventCase{"OneFrameSkipsAll", {0.6f}, {"StartWingDown@0", "EndWingDown@0", "Folded@0"}},
        EventCase{"PausedFramesFireNothing", {0.0f, 0.0f, 0.3f}, {"StartWingDown@0", "EndWingDown@2", "Folded@3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Animation, LoopingClipsWrapAndRepeatTheirEventsClampedOnesHold) {
    struct Case {
        bool loop;
        std::vector<float> steps;
        int fires;
        float stateTime;
    };
    // A frame of 1.2 s passes the event at 0.1, 0.6 and 1.1 and leaves 1.2 - 1.0 = 0.2 when
    // looping. Without looping the time stops at the clip's end, 0.5, and the event fires once.
    const Case cases[] = {
        {true, {0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f}, 2, 0.4f},  // at 0.1 and 0.6 of 0.9 s
        {true, {1.2f}, 3, 0.2f},                          // one long frame over two wraps
        {false, {1.2f}, 1, 0.5f},
    };
    AnimationClip clip;  // outlives the animator's use of it
    for (const Case& c : cases) {
        // Assigning a whole new clip also drops the track added for the previous case.
        clip = Clip(0.5f, c.loop, {{0.1f, "Tick"}});
        clip.tracks.push_back({"Wing", AnimatedProperty::LocalPosition, AnimationCurve::Linear(0, 0, 0.5f, 1), {}, {}});
        animator->states = {{"Only", &clip, 1.0f, ""}};
        animator->Play("Only");
        listener->got.clear();
        Steps(c.steps);
        EXPECT_EQ(listener->got.size(), static_cast<std::size_t>(c.fires)) << "loop " << c.loop;
        EXPECT_NEAR(animator->stateTime(), c.stateTime, 1e-4f) << "loop " << c.loop;
        // The curve climbs from 0 to 1 in 0.5 s, so x is twice the state time: 0.4 s gives 0.8.
        EXPECT_NEAR(wing().localPosition().x, c.stateTime * 2.0f, 1e-4f);
    }
}

TEST_F(Animation, AtTheEndOfTheClipItGoesBackToIdleWithTheRestOfTheFrame) {
    animator->SetTrigger("Start");
    listener->got.clear();
    Steps({0.3f, 0.3f});
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Two frames of 0.3 s make 0.6: the flap uses 0.5 and idle starts with the remaining 0.1,
    // which is why its event at time 0 arrives in that same frame.
    EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-5f);
    EXPECT_EQ(listener->got.back(), "IdleState@1");
    // The flap's last pose is written before idle, which animates nothing, takes over.
    EXPECT_NEAR(wing().localEulerAngles().z, 320.0f, 1e-2f);

    animator->speed = 2.0f;  // speeds scale the clock, also the carried rest
    animator->Play("Flap");
    // At double speed 0.3 s is 0.6 s of clip time, so again 0.1 is left for idle.
    Steps({0.3f});
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-5f);
}

TEST_F(Animation, EventsReachOnlyActiveReceiversAndAMissingOneIsReportedOnce) {
    auto* off = wings->AddComponent<Listener>();
    off->SetEnabled(false);
    animator->Play("Flap");
    Steps({0.1f});
    // The list was not cleared after SetUp, so a count of one also shows that activating the
    // object delivered no idle event by itself.
    EXPECT_EQ(listener->got.size(), 1u);
    EXPECT_TRUE(off->got.empty());

    LogCapture log;
    listener->SetEnabled(false);
    animator->Play("Flap");
    Steps({0.1f});
    animator->Play("Flap");
    Steps({0.1f});
    // Both plays reach StartWingDown with no enabled receiver, but the warning may appear only
    // once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[Animation] Wings: no component takes the event 'StartWingDown'"));
}

TEST_F(Animation, AReceiverThatSwitchesStateEndsTheOldClipsEvents) {
    listener->onEvent = [&](const std::string& name) {
        if (name == "EndWingDown") animator->Play("Idle");
    };
    animator->Play("Flap");
    listener->got.clear();
    // The frame is long enough to pass Folded at 0.45, but the switch made at 0.25 drops it.
    // Idle's own event does not come in this frame either.
    Steps({0.6f});
    EXPECT_EQ(listener->got, (std::vector<std::string>{"StartWingDown@0", "EndWingDown@0"}));
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(Animation, ReenablingStartsTheDefaultStateAfreshAndForgetsTriggers) {
    animator->defaultState = "Flap";
    animator->SetTrigger("Start");
    // The new default state takes effect on enabling, not when it is assigned; the Start trigger
    // set just before is still pending and must not survive the round trip.
    wings->SetActive(false);
    wings->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Flap"));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Start")));
    EXPECT_EQ(animator->stateTime(), 0.0f);

    LogCapture log;
    animator->Play("Nowhere");
    // An unknown name leaves the current state running and is only reported.
    EXPECT_TRUE(animator->IsInState("Flap"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[Animation] Wings: no state 'Nowhere' to play"));
}

}  // namespace
