/*
 * Checks coroutine routines and calls scheduled by name, both of which hang on a component and are
 * advanced by runtime.Step. A routine runs at once up to its first wait and is then resumed from
 * the frames, until it ends or is stopped along with its owner. The host's log and play counter
 * show how far things got, and captured errors show what failed on the way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/Frame.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

using TestSupport::kFrame;

class Host : public Component {
public:
    std::vector<std::string> log;
    int plays = 0;
    void Play() { ++plays; }
    // Schedules enough calls to move the runner's list, then fails.
    void Crowd() {
        for (int i = 0; i < 64; ++i) Invoke("Play", 10);
        throw std::runtime_error("crowded");
    }
    // Invoke finds methods by these strings, so a method left out here can't be scheduled by name.
    static void Describe(TypeBuilder& type) { type.Method("Play", &Host::Play).Method("Crowd", &Host::Crowd); }
};

class Routines : public ::testing::Test {
protected:
    // The body runs after the member initialisers below, so host is already attached when its type
    // is registered. The tests schedule calls by name later still.
    Routines() { runtime.Types().Register<Host>(); }
    Runtime runtime;
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Test");
    SceneObject& object = scene.CreateObject("Host");
    Host& host = object.AddComponent<Host>();

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime.Step(dt);
    }
};

// The coroutine frame holds host as a reference, not a copy, so the component must be alive
// whenever the routine resumes.
Routine WaitAndNote(Host& host, float seconds) {
    host.log.push_back("begin");
    co_await WaitSeconds{seconds};
    host.log.push_back("after");
}

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenResumeInGameTime) {
    host.StartRoutine(WaitAndNote(host, 0.5f));
    EXPECT_THAT(host.log, ElementsAre("begin"));
    // 29 frames of 1/60 s make about 0.483 s; the 30th brings the total to 0.5 s.
    Frames(29);
    EXPECT_THAT(host.log, ElementsAre("begin"));
    Frames(1);
    EXPECT_THAT(host.log, ElementsAre("begin", "after"));
}

TEST_F(Routines, GameTimeWaitsStretchWithTheTimeScaleAndRealTimeWaitsDoNot) {
    // Captures nothing and gets the host as a parameter: parameters live in the coroutine frame,
    // captures stay in the lambda object.
    auto real = [](Host& h) -> Routine {
        co_await WaitRealSeconds{0.5f};
        h.log.push_back("real");
    };
    host.StartRoutine(WaitAndNote(host, 0.5f));
    host.StartRoutine(real(host));
    runtime.GetTime().SetTimeScale(0.25f);
    // 31 frames are just over 0.5 s of real time but only about 0.13 s of game time at a quarter
    // speed.
    Frames(31);
    EXPECT_THAT(host.log, ElementsAre("begin", "real"));
    Frames(90);  // 121 frames at a quarter: just past 0.5 s of game time
    EXPECT_THAT(host.log, ElementsAre("begin", "real", "after"));
}

TEST_F(Routines, NextFrameAndConditionWaits) {
    bool open = false;
    // The waits read open through this lambda object, so it must stay in scope until the routine
    // has ended.
    auto routine = [&](Host& h) -> Routine {
        co_await NextFrame{};
        h.log.push_back("frame");
        co_await WaitUntil{[&] { return open; }};
        h.log.push_back("open");
        co_await WaitWhile{[&] { return open; }};
        h.log.push_back("closed");
    };
    host.StartRoutine(routine(host));
    EXPECT_TRUE(host.log.empty());
    Frames(1);
    EXPECT_THAT(host.log, ElementsAre("frame"));
    Frames(3);
    EXPECT_THAT(host.log, ElementsAre("frame"));
    open = true;
    Frames(1);
    EXPECT_THAT(host.log, ElementsAre("frame", "open"));
    open = false;
    Frames(1);
    EXPECT_THAT(host.log, ElementsAre("frame", "open", "closed"));
}

TEST_F(Routines, EndWhenStoppedDeactivatedOrDestroyed) {
    const RoutineHandle stopped = host.StartRoutine(WaitAndNote(host, 0.1f));
    host.StopRoutine(stopped);
    EXPECT_FALSE(runtime.IsRoutineRunning(stopped));

    const RoutineHandle deactivated = host.StartRoutine(WaitAndNote(host, 0.1f));
    object.SetActive(false);
    // Switching the object back on doesn't revive the routine that ended when it went off.
    object.SetActive(true);
    EXPECT_FALSE(runtime.IsRoutineRunning(deactivated));

    Frames(30);
    EXPECT_THAT(host.log, ElementsAre("begin", "begin")) << "neither resumed";

    host.StartRoutine(WaitAndNote(host, 0.1f));
    DestroyImmediate(object);
    Frames(30);  // the frame is destroyed with its owner, never resumed
}

TEST_F(Routines, RoutineMayStopItself) {
    RoutineHandle self;
    auto routine = [&](Host& h) -> Routine {
        // This wait is needed: self is assigned only when StartRoutine returns, and without it
        // StopRoutine would get an unset handle.
        co_await NextFrame{};
        h.StopRoutine(self);
        h.log.push_back("still running until the next wait");
        co_await NextFrame{};
        h.log.push_back("never");
    };
    self = host.StartRoutine(routine(host));
    Frames(3);
    EXPECT_THAT(host.log, ElementsAre("still running until the next wait"));
}

TEST_F(Routines, ExceptionInsideARoutineIsLoggedAndEndsIt) {
    LogCapture log;
    auto routine = [](Host&) -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad wait");
    };
    const RoutineHandle handle = host.StartRoutine(routine(host));
    Frames(1);
    EXPECT_FALSE(runtime.IsRoutineRunning(handle));
    EXPECT_THAT(log.Errors(), ElementsAre("Host.routine on 'Host' failed: bad wait"));
}

TEST_F(Routines, ScheduledCallsByName) {
    LogCapture log;
    host.Invoke("Play", 0.5f);
    EXPECT_TRUE(host.IsInvoking("Play"));
    Frames(29);
    EXPECT_EQ(host.plays, 0);
    Frames(1);
    EXPECT_EQ(host.plays, 1);
    EXPECT_FALSE(host.IsInvoking("Play"));

    host.InvokeRepeating("Play", 0, 0.25f);
    Frames(60);
    // One second of frames at an interval of 0.25 s adds four calls to the one counted above.
    EXPECT_EQ(host.plays, 1 + 4);
    host.CancelInvoke("Play");
    Frames(60);
    EXPECT_EQ(host.plays, 5);

    // Scheduling an unknown name is accepted; the failure is logged when the call falls due.
    host.Invoke("Missing", 0);
    Frames(1);
    EXPECT_THAT(log.Errors(), ElementsAre("Trying to Invoke method: Host.Missing couldn't be called."));
}

// The failing call's name is reported after the call, which grew the list it came from.
TEST_F(Routines, AScheduledCallThatSchedulesManyAndThrowsIsReportedByName) {
    LogCapture log;
    host.Invoke("Crowd", 0);
    Frames(1);
    EXPECT_THAT(log.Errors(), ElementsAre("Host.Crowd on 'Host' failed: crowded"));
    // The calls Crowd scheduled before throwing stay in place, due after 10 s.
    EXPECT_TRUE(host.IsInvoking("Play"));
}

}  // namespace

namespace {

// A resumed routine that switches another routine's object off (which stops that routine)
// must not disturb the pass that is resuming it.
TEST_F(Routines, ResumingRoutineMayStopOthersMidPass) {
    SceneObject& other = scene.CreateObject("Other");
    Host& otherHost = other.AddComponent<Host>();
    auto stopper = [&](Host& h) -> Routine {
        co_await NextFrame{};
        other.SetActive(false);
        h.log.push_back("stopped the other");
        co_await NextFrame{};
        h.log.push_back("still fine");
    };
    host.StartRoutine(stopper(host));
    // Waits of 10 s can't fall due within three frames, so these five are all pending when the
    // stopper switches their object off.
    for (int i = 0; i < 5; ++i) otherHost.StartRoutine(WaitAndNote(otherHost, 10));
    Frames(3);
    EXPECT_THAT(host.log, ElementsAre("stopped the other", "still fine"));
}

}  // namespace
