// Handles and the life of a tween: completion, kill, reuse of records,
// targets that go away, callbacks that change the running set, refused input.
#include <gtest/gtest.h>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_internal.h"
#include "tween_fixture.h"

namespace tween_tests {
namespace {

using engine::Tween;
using engine::TweenCase;

TEST_F(TweenTest, complete_jumps_to_the_end_and_calls_back_once_while_kill_stops_silently) {
    float a = 0, b = 0;
    int aCalls = 0, bCalls = 0;
    TweenCase completed = Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).OnComplete([&] { ++aCalls; });
    TweenCase killed = Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).OnComplete([&] { ++bCalls; });
    // Ten frames are 0.2 s of a 1 s tween, so both are still under way when they are ended by
    // hand.
    Frames(10);

    completed.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(aCalls, 1);
    EXPECT_FALSE(completed.IsActive());
    EXPECT_TRUE(completed.IsCompleted());

    killed.Kill();
    const float whereKilled = b;
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(killed.IsCompleted());

    // Repeats and late calls change nothing.
    completed.Complete();
    killed.Kill();
    killed.Complete();
    // Another 1.2 s exceeds the full duration: a tween that was still running would finish here
    // and raise its call count.
    Frames(60);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(b, whereKilled);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, a_tween_that_runs_out_calls_back_exactly_once) {
    int calls = 0;
    TweenCase tween = Tween::Float(0.0f, 1.0f, 0.1f, Setter()).OnComplete([&] { ++calls; });
    // 20 frames are 0.4 s, well past the 0.1 s duration, so the Complete below comes after the
    // natural end and must not call back a second time.
    Frames(20);
    tween.Complete();
    EXPECT_EQ(calls, 1);
}

TEST(TweenHandle, a_default_handle_is_inactive_and_ignores_everything) {
    TweenCase none;
    // The chain shows that every setter returns a usable handle even when there is no tween behind
    // it. FAIL would report a callback that ran.
    none.SetEase(engine::Ease::QuadIn).SetDelay(1.0f).SetLoops(3).Then(1.0f, 1.0f).OnComplete([] { FAIL(); });
    none.Kill();
    none.Complete();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsCompleted());
}

TEST_F(TweenTest, a_handle_to_an_ended_tween_never_reaches_a_newer_one_and_records_are_reused) {
    // Capacity counts the records the core has made, so a number that stays put after a new start
    // means that a record was reused.
    engine::TweenCore& core = world.GetOrAddSystem<engine::TweenSystem>().core();
    int newerCalls = 0;

    // Without handles the record of a finished tween serves the next one.
    Tween::Float(0.0f, 1.0f, 0.0f, Setter());
    // With a duration of zero the tween ends in the first update. Its temporary handle went at the
    // end of the statement above, so nothing holds the record any longer.
    Frames(1);
    Tween::Float(0.0f, 1.0f, 0.0f, Setter());
    Frames(1);
    EXPECT_EQ(core.capacity(), 1u);

    // A kept handle keeps its record (and its answer) until it goes.
    TweenCase old = Tween::Float(0.0f, 1.0f, 0.0f, Setter());
    Frames(2);
    // The old handle still holds the first record, so this tween needs a second one and capacity
    // goes from 1 to 2.
    TweenCase newer = Tween::Float(0.0f, 1.0f, 1.0f, Setter()).OnComplete([&] { ++newerCalls; });
    EXPECT_EQ(core.capacity(), 2u);
    // These calls go through a handle whose tween has ended. None may change its answer or touch
    // the newer tween, which has to stay active without a callback.
    old.Kill();
    old.Complete();
    old.SetDelay(5.0f);
    EXPECT_TRUE(old.IsCompleted());
    EXPECT_TRUE(newer.IsActive());
    EXPECT_EQ(newerCalls, 0);

    TweenCase copy = old;
    // Assigning an empty handle drops one reference; the copy still holds the record and its
    // completed state.
    old = TweenCase();
    EXPECT_TRUE(copy.IsCompleted()) << "the record stays while any copy refers to it";
    copy = TweenCase();
    // The newer tween is still running in its own record, so capacity can stay at 2 only if this
    // one takes the record just released.
    Tween::Float(0.0f, 1.0f, 1.0f, Setter());
    EXPECT_EQ(core.capacity(), 2u) << "the last handle gone, the record is free again";
}

TEST(TweenHandle, handles_stay_safe_after_the_world_and_its_tweens_are_gone) {
    TweenCase survivor;
    int calls = 0;
    {
        engine::World world;
        survivor = Tween::Float(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { ++calls; });
        // A callback holding a handle to its own tween must not keep anything alive.
        TweenCase self = Tween::Float(0.0f, 1.0f, 1.0f, [](float) {});
        // The tween owns the callback and the callback owns a handle to the tween, a cycle that
        // plain reference counting would not release by itself.
        self.OnComplete([self] {});
        world.Tick(0.02f);
    }
    // The end of the world counts as neither running nor completed, and the late Complete below
    // must not fire the callback.
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_FALSE(survivor.IsCompleted());
    survivor.Complete();
    survivor.Kill();
    survivor.SetEase(engine::Ease::BackOut);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, a_tween_whose_target_is_destroyed_ends_silently) {
    engine::SceneObject* button = world.CreateObject("Button");
    int calls = 0;
    float alpha = 0;
    int alphaWrites = 0;
    TweenCase scale = Tween::DoScale(button->transform(), 2.0f, 1.0f).OnComplete([&] { ++calls; });
    TweenCase fade = Tween::Alpha(button, 0.0f, 1.0f, 1.0f, [&](float v) {
                         alpha = v;
                         ++alphaWrites;
                     }).OnComplete([&] { ++calls; });
    // Five frames are only 0.1 s, so this tween is still in its 0.5 s delay when the button is
    // destroyed. That covers a target lost before the first step.
    TweenCase later = Tween::DoScale(button->transform(), 3.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++calls; });
    Frames(5);
    const int writesBefore = alphaWrites;

    world.Destroy(button);
    // Complete has to look at the target itself here, because no update has run since Destroy that
    // could have ended the tween.
    later.Complete();  // before the next update notices: still silent
    Frames(1);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(scale.IsCompleted());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(later.IsCompleted());
    // Ending for a lost target writes no final value, unlike Complete, which jumps to the end.
    EXPECT_EQ(alphaWrites, writesBefore);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, kill_target_stops_only_that_objects_tweens) {
    engine::SceneObject* a = world.CreateObject("A");
    engine::SceneObject* b = world.CreateObject("B");
    TweenCase aMove = Tween::DoMove(a->transform(), {1, 0, 0}, 1.0f);
    // A delayed call has no object of its own; SetTarget ties it to one so that KillTarget finds
    // it.
    TweenCase aCall = Tween::DelayedCall(1.0f, [] {}).SetTarget(*a);
    TweenCase bMove = Tween::DoMove(b->transform(), {1, 0, 0}, 1.0f);
    TweenCase loose = Tween::Float(0.0f, 1.0f, 1.0f, Setter());
    Tween::KillTarget(*a);
    EXPECT_FALSE(aMove.IsActive());
    EXPECT_FALSE(aCall.IsActive());
    EXPECT_TRUE(bMove.IsActive());
    EXPECT_TRUE(loose.IsActive());
    Tween::KillAll();
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_FALSE(bMove.IsActive());
}

TEST_F(TweenTest, a_callback_may_kill_and_start_tweens_while_the_update_runs) {
    // Declared before the first tween because its callback captures both by reference; victim gets
    // its tween only after that callback has been made, but before any update runs it.
    TweenCase victim, started;
    int victimWrites = 0, startedWrites = 0;
    float startedValue = 0;
    // Started first, this tween also ends first in the update, so its callback runs before the
    // victim has had a step.
    Tween::Float(0.0f, 1.0f, 0.0f, Setter()).OnComplete([&] {
        victim.Kill();  // comes later in this same update
        started = Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) {
            startedValue = v;
            ++startedWrites;
        });
    });
    victim = Tween::Float(0.0f, 1.0f, 1.0f, [&](float) { ++victimWrites; });
    Frames(1);
    EXPECT_EQ(victimWrites, 0) << "killed tweens stop at once";
    EXPECT_TRUE(started.IsActive());
    EXPECT_EQ(startedWrites, 0) << "new tweens wait for the next update";
    Frames(1);
    EXPECT_EQ(startedWrites, 1);
    // One frame of 0.02 s out of 1 s gives 0.02. A larger value would mean that time from the
    // update that started the tween had been counted.
    EXPECT_NEAR(startedValue, 0.02f, 1e-6f);
}

TEST_F(TweenTest, refused_input_is_logged_and_starts_nothing) {
    engine::LogCapture log;
    EXPECT_FALSE(Tween::Float(0.0f, 1.0f, 1.0f, nullptr).IsActive());
    EXPECT_FALSE(Tween::DelayedCall(1.0f, nullptr).IsActive());
    // Only the extra leg is refused; the float leg goes on. Five frames are exactly its 0.1 s, so
    // had the 1 s leg been added, the tween would still be running at the check.
    TweenCase tween = Tween::Float(0.0f, 1.0f, 0.1f, Setter()).Then(glm::vec3(1.0f), 1.0f);
    Frames(5);
    EXPECT_TRUE(tween.IsCompleted()) << "the refused leg was not added";
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Tween] Float: no setter; nothing started"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Tween] DelayedCall: no callback; nothing started"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Tween] Then: a vec3 value does not fit a float tween; leg ignored"));
}

// A plain TEST, since the TweenTest fixture would bring a world of its own.
TEST(TweenWithoutWorld, starting_without_a_current_world_is_refused) {
    engine::LogCapture log;
    EXPECT_FALSE(Tween::Float(0.0f, 1.0f, 1.0f, [](float) {}).IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Tween] Float: no current world; nothing started"));
}

TEST_F(TweenTest, one_update_of_a_thousand_running_tweens_allocates_nothing) {
    if (!testing_support::AllocationCounter::Available()) GTEST_SKIP() << "no allocation counting in this build";
    // Sized once up front, so the setters write into existing elements and add no allocations to
    // the count.
    std::vector<float> values(1000);
    // Captures too large for std::function's inline buffer: a copy per step would allocate.
    for (int i = 0; i < 1000; ++i)
        Tween::Float(0.0f, 1.0f, 100.0f, [this, &values, i](float v) {
            values[i] = v;
            ++writes;
        });
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject* o = world.CreateObject("O");
        Tween::DoScale(o->transform(), 2.0f, 100.0f).SetEase(engine::Ease::BackOut);
        // A leg lasts 0.1 s, five frames of 0.02 s, so the ten measured updates are enough to
        // reach a change of leg.
        Tween::PingPongScale(o->transform(), 1.0f, 1.05f, 0.1f, engine::Ease::QuadIn, engine::Ease::QuadOut, true);
        Tween::DelayedCall(100.0f, [] {});
    }
    engine::TweenSystem& system = world.GetOrAddSystem<engine::TweenSystem>();
    // Anything the first update has to set up is allocated here, before the scope begins to count.
    Frames(1);
    testing_support::AllocationScope scope;
    // Calls the tween system directly rather than through Tick, so allocations by other parts of
    // the world do not enter the count.
    for (int i = 0; i < 10; ++i) system.Update(world);  // ping-pong legs turn over in these
    EXPECT_EQ(scope.Count(), 0u);
    // 1000 float tweens plus three for each of the 100 objects. The full number shows that the
    // updates measured had all of them running.
    EXPECT_EQ(system.ActiveCount(), 1300);
}

}  // namespace
}  // namespace tween_tests
