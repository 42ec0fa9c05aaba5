// DLog's coloured lines, DTime's clock, the FPS booster and the routine resolver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkin/Fixture.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/DLog.h"
#include "velkin/Utilities/DTime.h"
#include "velkin/Utilities/FPSBooster.h"
#include "velkin/Utilities/RoutineResolver.h"

using namespace Velkin::Utilities;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace VelkinTest {
namespace {

TEST(ColouredLog, LinesAreInformationWrappedInColourMarkup) {
    Engine::LogCapture log;
    DLog::PrintColored("hello", "#1982c4");
    DLog::PrintColored("hello", "1982c4");
    EXPECT_THAT(log.Infos(), ElementsAre("<color=#1982c4>hello</color>", "<color=#1982c4>hello</color>"))
        << "with or without its '#', a colour gives the same line";
    EXPECT_THAT(log.Errors(), IsEmpty());

    log.Clear();
    DLog::PrintRed("r");
    DLog::PrintGray("g");
    DLog::PrintOrange("o");
    DLog::PrintBlue("b");
    EXPECT_THAT(log.Infos(), ElementsAre("<color=#E22121>r</color>", "<color=#666666>g</color>",
                                         "<color=#ffb300>o</color>", "<color=#1982c4>b</color>"));
    // The colour constants carry no '#', which is fine because PrintColored accepts both forms.
    EXPECT_STREQ(DLog::YellowColor, "ffca3a");
    EXPECT_STREQ(DLog::GreenColor, "8ac926");
}

// Counts physics steps.
class StepCounter : public Engine::Component {
public:
    int steps = 0;

protected:
    void OnFixedUpdate() override { ++steps; }
};

class Clock : public Fixture {
protected:
    // Member initialisers run once the Fixture base is constructed, so the scene must already be
    // set by then.
    StepCounter& counter = scene->CreateObject("Counter").AddComponent<StepCounter>();
    int StepsIn(float realSeconds) {
        counter.steps = 0;
        // Converts seconds to frames at 60 per second. Adding 0.5 rounds to the nearest whole
        // frame before the cast cuts off the fraction: 0.5 seconds becomes 30 frames.
        Frames(static_cast<int>(realSeconds * 60 + 0.5f));
        return counter.steps;
    }
};

TEST_F(Clock, TheTimeScaleCarriesThePhysicsStepWithIt) {
    Engine::Time& time = runtime.GetTime();
    DTime::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(DTime::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.01f);
    Frames(1);  // starts the counter
    // At scale 0.5 a real second holds 0.5 seconds of game time, and 0.5 / 0.01 is 50 steps. At
    // scale 2 it is 2 / 0.04, again 50. The margin of 1 allows for a step that falls just across
    // the edge of the measured frames.
    EXPECT_NEAR(StepsIn(1), 50, 1) << "physics keeps 50 steps per real second";

    DTime::SetTimeScale(2);
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.04f);
    EXPECT_NEAR(StepsIn(1), 50, 1);
}

TEST_F(Clock, AZeroScaleStopsPhysicsAndABadOneChangesNothing) {
    Engine::Time& time = runtime.GetTime();
    DTime::SetTimeScale(0);
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0);
    Frames(1);
    // Over these 30 frames a step length of 0 must lead to no steps at all, not to an endless
    // catch-up.
    EXPECT_EQ(StepsIn(0.5f), 0);

    DTime::SetTimeScale(1);
    Engine::LogCapture log;
    DTime::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(DTime::TimeScale(), 1);
    EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f) << "the step follows only a scale the engine accepted";
    // The refused scale leaves exactly one error line, and the capture began after the valid
    // change to 1.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(Clock, FPSBoosterSetsTheTargetFrameRateAtStart) {
    runtime.SetTargetFrameRate(30);
    FPSBooster& booster = scene->CreateObject("Booster").AddComponent<FPSBooster>();
    EXPECT_EQ(booster._desiredFPS, 60);
    // Set before the first frame, because the component applies the field when it starts.
    booster._desiredFPS = 120;
    EXPECT_EQ(runtime.TargetFrameRate(), 30) << "not before its start";
    Frames(1);
    EXPECT_EQ(runtime.TargetFrameRate(), 120);
}

// ------------------------------------------------------------ routine registry

Engine::Routine Forever(int& ticks) {
    // The tick comes before the wait, so starting the routine already counts one. The loop has no
    // end of its own: it must be stopped from outside, and the counter must outlive the last frame
    // in which it runs.
    for (;;) {
        ++ticks;
        co_await Engine::NextFrame{};
    }
}

class Resolver : public Fixture {
protected:
    // The pointer is dereferenced at once, so these tests rely on runtime creation being enabled.
    Velkin::RoutineResolver& resolver = *CommonLazyFacade::_routineResolver();
    Engine::RoutineHandle Start(int& ticks) { return resolver.StartRoutine(Forever(ticks)); }
};

TEST_F(Resolver, IsFoundOrCreatedThroughTheFacade) {
    EXPECT_EQ(resolver.GetSceneObject().Name(), "RoutineResolver [created at runtime]");
    EXPECT_EQ(CommonLazyFacade::_routineResolver(), &resolver);
}

TEST_F(Resolver, ANewRoutineUnderAnIdStopsThePreviousOne) {
    int firstTicks = 0, secondTicks = 0, otherTicks = 0;
    const Engine::RoutineHandle first = Start(firstTicks);
    const Engine::RoutineHandle other = Start(otherTicks);
    resolver.Run(first, "shake");
    resolver.Run(other, "other");
    const Engine::RoutineHandle second = Start(secondTicks);
    resolver.Run(second, "shake");

    EXPECT_FALSE(runtime.IsRoutineRunning(first));
    EXPECT_TRUE(runtime.IsRoutineRunning(second));
    EXPECT_TRUE(runtime.IsRoutineRunning(other)) << "ids are independent";
    EXPECT_EQ(resolver.GetRoutine("shake"), second);
    Frames(3);
    EXPECT_EQ(firstTicks, 1) << "it ran to its first wait and no further";
    // One tick at the start and one in each of the three frames make 4.
    EXPECT_EQ(secondTicks, 4);
}

TEST_F(Resolver, StopKeepsTheEntryAndUnknownIdsAreHarmless) {
    int ticks = 0;
    const Engine::RoutineHandle routine = Start(ticks);
    resolver.Run(routine, "pulse");
    resolver.StopRoutine("pulse");
    EXPECT_FALSE(runtime.IsRoutineRunning(routine));
    // The id still returns the old handle, so a handle from GetRoutine does not mean that the
    // routine is running.
    EXPECT_EQ(resolver.GetRoutine("pulse"), routine);

    // An unknown id gives an empty handle, which tests as false.
    EXPECT_FALSE(resolver.GetRoutine("never"));
    EXPECT_NO_THROW(resolver.StopRoutine("never"));
    Frames(2);
    // The single tick dates from the start; the two frames after the stop add none.
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace VelkinTest
