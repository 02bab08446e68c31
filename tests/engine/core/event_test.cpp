/*
 * Pins how an event treats its handler list: removal by subscription id, by owning scope and by
 * delegate identity, changes made to the list during a raise, and the memory cost of a raise.
 * Handlers write to strings or counters captured by reference, and the tests compare these after
 * Invoke. Where strings are collected, the order of the calls is checked as well as their number.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/event.h"

namespace {

TEST(Event, unsubscribe_removes_exactly_that_handler) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    event.Unsubscribe(a);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    event.Unsubscribe(a);  // twice is harmless
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, handlers_may_unsubscribe_and_subscribe_while_raised) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // Captured by reference, because the first handler needs an id that exists only after the
    // second handler has subscribed.
    engine::SubscriptionId second = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back("late"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "removed at once, added from the next raise";
    calls.clear();
    event.Invoke();
    // The second raise unsubscribes the same id again without effect and adds another "late",
    // which has to wait in turn, so one "late" shows up here and not two.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

// Events are raised in the driving step (coins, triggers): a raise must not
// copy handlers whose captures are too large for std::function's own buffer.
TEST(Event, raising_large_handlers_allocates_nothing) {
    if (!testing_support::AllocationCounter::Available()) GTEST_SKIP() << "no allocation counting in this build";
    engine::Event<int> event;
    int sum = 0;
    const std::array<int, 16> weights{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int i = 0; i < 4; ++i) event.Subscribe([&sum, weights](int v) { sum += v * weights[15]; });
    // This raise stays outside the counted scope, so a one-time allocation on first use would not
    // count, but it does add to the sum.
    event.Invoke(1);  // warm
    testing_support::AllocationScope scope;
    for (int i = 0; i < 10; ++i) event.Invoke(1);
    EXPECT_EQ(scope.Count(), 0u);
    // Eleven raises with the warm one, times four handlers, times weights[15] = 16, gives 704.
    EXPECT_EQ(sum, 11 * 4 * 16);
}

// Raising shares the handler instead of copying it: a handler that subscribes
// while raised moves the entries, and the running one must survive that.
TEST(Event, a_large_handler_that_subscribes_many_while_raised_keeps_running) {
    const std::array<int, 16> weights{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<std::string> calls;
    engine::Event<> growing;
    growing.Subscribe([&, weights] {
        calls.push_back("grow" + std::to_string(weights[0]));
        for (int i = 0; i < 64; ++i) growing.Subscribe([] {});
        // Reads the handler's own copy of the array after 64 subscriptions; the 2 comes out right
        // only if the captures are still alive.
        calls.push_back("still here" + std::to_string(weights[1]));
    });
    growing.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"grow1", "still here2"}));
}

TEST(Event, scoped_subscription_leaves_with_its_owner) {
    engine::Event<> event;
    int calls = 0;
    {
        // The inner block ends the subscription while the event lives on, so the raise after it
        // must leave the count at 1.
        engine::ScopedSubscription sub(event, [&] { ++calls; });
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

TEST(Event, a_delegate_is_removed_by_identity) {
    engine::Event<int> event;
    int a = 0, b = 0;
    engine::Delegate<int> first = [&](int v) { a += v; };
    engine::Delegate<int> second = [&](int v) { b += v; };
    event.Add(first);
    event.Add(second);
    engine::Delegate<int> copy = first;
    event.Remove(copy);
    event.Invoke(5);
    EXPECT_EQ(a, 0) << "a copy of the delegate removes it";
    EXPECT_EQ(b, 5);
    event.Remove(first);  // no longer subscribed: nothing happens
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
