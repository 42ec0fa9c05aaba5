/*
 * Checks that a TrackableValue raises Changed only for a real change, that an optional getter
 * supplies its first read, and in which order an Event calls and drops its callbacks. The
 * callbacks append to vectors or bump counters, which show both what was called and how often. The
 * last test reaches the Event rules through SetValue, since Changed is where a value's listeners
 * register.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "velkin/Common/Event.h"
#include "velkin/Common/TrackableValue.h"

using namespace Velkin::Common;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The callback keeps a reference to the vector, which therefore has to outlive the last write to
// the value.
template <class T>
std::vector<T>& Record(TrackableValue<T>& value, std::vector<T>& into) {
    value.Changed.Add([&into](T v) { into.push_back(v); });
    return into;
}

TEST(TrackableValue, OnlyADifferentValueRaisesChangedOnceWithTheNewValue) {
    TrackableValue<int> value(4);
    std::vector<int> heard;
    Record(value, heard);
    value.SetValue(4);
    EXPECT_THAT(heard, IsEmpty());
    value.SetValue(5);
    EXPECT_THAT(heard, ElementsAre(5));
    EXPECT_EQ(value.Value(), 5);
}

TEST(TrackableValue, FloatEqualityTreatsNaNsAsEqualAndSignedZerosAsEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float held, written;
        bool raises;
    };
    // Neither simple comparison passes every row: == calls two NaNs different and would raise on
    // the second row, while comparing bits would tell 0.0 from -0.0 and raise on the first.
    const std::vector<Case> cases = {{0.0f, -0.0f, false}, {nan, nan, false}, {nan, 1.0f, true},
                                     {1.0f, nan, true},    {1.5f, 1.5f, false}, {1.5f, 1.25f, true}};
    for (const Case& c : cases) {
        TrackableValue<float> value(c.held);
        int raised = 0;
        value.Changed.Add([&](float) { ++raised; });
        value.SetValue(c.written);
        EXPECT_EQ(raised, c.raises ? 1 : 0) << c.held << " <- " << c.written;
    }
}

TEST(TrackableValue, TheFirstGetRunsOnceOnTheVeryFirstRead) {
    int calls = 0;
    TrackableValue<int> value(0, [&] {
        ++calls;
        return 7;
    });
    std::vector<int> heard;
    Record(value, heard);
    EXPECT_EQ(calls, 0) << "not at construction";
    EXPECT_EQ(value.Value(), 7);
    // The read above left 7 in place, so 3 counts as a change. Later reads return 3 and must not
    // run the getter again.
    value.SetValue(3);
    EXPECT_THAT(heard, ElementsAre(3));
    EXPECT_EQ(value.Value(), 3);
    EXPECT_EQ(value.Value(), 3);
    EXPECT_EQ(calls, 1);
}

TEST(TrackableValue, AWriteBeforeTheFirstReadIsReplacedByTheFirstGet) {
    TrackableValue<int> value(0, [] { return 7; });
    std::vector<int> heard;
    Record(value, heard);
    // This write is compared with the initial 0, not with the getter's 7, so it raises Changed.
    // The first read then swaps 5 for 7 without telling the listeners, and writing 7 afterwards is
    // no change.
    value.SetValue(5);
    EXPECT_THAT(heard, ElementsAre(5));
    EXPECT_EQ(value.Value(), 7);
    value.SetValue(7);
    EXPECT_THAT(heard, ElementsAre(5)) << "7 is now held";
}

// Built without `"a" + std::to_string(v)`, on which GCC 12's optimiser reports a string
// overflow that cannot happen.
std::string Call(char name, int value) {
    std::string call(1, name);
    call += std::to_string(value);
    return call;
}

TEST(Event, CallbacksRunInRegistrationOrderAndRemovalTakesOneRegistration) {
    Event<int> event;
    std::vector<std::string> calls;
    int owner = 0;
    event.Add([&](int v) { calls.push_back(Call('a', v)); });
    const auto b = event.Add([&](int v) { calls.push_back(Call('b', v)); });
    // The owner is only an address that marks the registration, so that it can be removed without
    // its handle.
    event.Add([&](int v) { calls.push_back(Call('c', v)); }, &owner);
    event.Add([&](int v) { calls.push_back(Call('d', v)); }, &owner);
    event.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "c1", "d1"));

    calls.clear();
    event.Remove(b);
    event.Remove(b);       // no longer registered: nothing
    event.Remove(999);     // never registered: nothing
    event.RemoveOwner(&owner);  // the most recent of the owner's registrations
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("a2", "c2"));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, AWriteCallsExactlyTheCallbacksRegisteredWhenItBegan) {
    TrackableValue<int> value(0);
    std::vector<std::string> calls;
    // Declared ahead of both callbacks because the first captures it by reference, while its real
    // value is known only after the second is registered.
    Event<int>::Handle second = 0;
    value.Changed.Add([&](int) {
        calls.push_back("first");
        value.Changed.Remove(second);                                   // removed during the write
        value.Changed.Add([&](int) { calls.push_back("added"); });      // added during the write
    });
    second = value.Changed.Add([&](int) { calls.push_back("second"); });
    // The set of callbacks is fixed when the write begins: "second" still runs although "first"
    // has just removed it, and "added" has to wait. The next write calls "first" and the one
    // "added" from this round, while the "added" registered during that write waits in turn.
    value.SetValue(1);
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    value.SetValue(2);
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

}  // namespace
