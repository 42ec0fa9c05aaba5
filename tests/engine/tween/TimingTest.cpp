// Tween timing: duration, delay, loops, relative ends, time scale, update types and callbacks.
#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using Engine::LoopType;
using Engine::Tween;
using Engine::UpdateType;
namespace Tweens = Engine::Tweens;

using TimingTest = TweenTest;

TEST_F(TimingTest, RunsToItsEndExactlyThenRemovesItself) {
    float x = 2;
    Tween t = Linear(x, 10, 1);
    EXPECT_FLOAT_EQ(x, 2);  // nothing moves before the first update
    Frames(2);
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.25f);
    // Nine frames make 1.125 s. The value must stop at 10 and not run on to 11.
    Frames(7);  // overshoots the end by one frame
    EXPECT_EQ(x, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TimingTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    float x = 0;
    Linear(x, 10, 1).SetDelay(0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(x, 0);
    // Frames so far add up to 0.375 s, so the delay still has one frame to go. Of the 1.0 s
    // reached below, 0.5 s is motion: 5 + 5 * 0.5 = 7.5. A start read at creation would give 5.
    x = 5;  // changed during the delay: the tween starts from here
    Frames(5);  // the delay ends in the first of these
    EXPECT_FLOAT_EQ(x, 7.5f);
}

// One row of the loop table. A negative loop count runs without end, and zero counts as one. The
// last field tells whether the tween must still be active after the given frames.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int frames;  // of 0.125 s, for a 0 -> 10 tween of 1 s
    float expected;
    bool active;
};

class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, FollowCountAndType) {
    const LoopCase c = GetParam();
    float x = 0;
    Tween t = Linear(x, 10, 1).SetLoops(c.loops, c.type);
    Frames(c.frames);
    EXPECT_FLOAT_EQ(x, c.expected);
    EXPECT_EQ(t.IsActive(), c.active);
}

// The expected value follows from frames * 0.125. Eighteen frames are 2.25 s, so an incremental
// tween has added two full loops and a quarter: 20 + 2.5 = 22.5. Seventy-four frames are 9.25 s, a
// quarter into the tenth yoyo pass, which runs backwards: 10 - 2.5 = 7.5. The lambda turns the
// name field into the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    ::testing::Values(LoopCase{"RestartSecondLoop", 2, LoopType::Restart, 10, 2.5f, true},
                      LoopCase{"RestartEndsOnEnd", 2, LoopType::Restart, 16, 10, false},
                      LoopCase{"YoyoRunsBack", 2, LoopType::Yoyo, 10, 7.5f, true},
                      LoopCase{"YoyoEvenEndsOnStart", 2, LoopType::Yoyo, 16, 0, false},
                      LoopCase{"YoyoOddEndsOnEnd", 3, LoopType::Yoyo, 24, 10, false},
                      LoopCase{"IncrementalGoesOn", 3, LoopType::Incremental, 18, 22.5f, true},
                      LoopCase{"IncrementalEnd", 3, LoopType::Incremental, 24, 30, false},
                      LoopCase{"ZeroPlaysOnce", 0, LoopType::Restart, 8, 10, false},
                      LoopCase{"EndlessNeverEnds", -1, LoopType::Restart, 82, 2.5f, true},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, 74, 7.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimingTest, StepAndCompleteCallbacksCountLoops) {
    float x = 0;
    int steps = 0, completes = 0;
    Linear(x, 1, 0.25f).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    Frames(1, 0.3f);  // crosses one loop end in one frame
    EXPECT_EQ(steps, 1);
    // The 0.05 s left over from the long frame carries on, so four more frames reach 0.8 s, past
    // the last loop end at 0.75. That end counts both as a step and as the completion.
    Frames(4);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TimingTest, RelativeEndIsAddedToTheValueAtStart) {
    float x = 3;
    Linear(x, 4, 1).SetRelative();
    x = 5;  // before the first update: this is the start
    Frames(8);
    // The end is 5 + 4. Taking the 3 from creation as the base would give 7.
    EXPECT_FLOAT_EQ(x, 9);
}

TEST_F(TimingTest, ScaledTimeStopsAtScaleZeroWhileUnscaledRuns) {
    float scaled = 0, unscaled = 0;
    Linear(scaled, 1, 1);
    Linear(unscaled, 1, 1).SetUnscaledTime();
    runtime.GetTime().SetTimeScale(0);
    Frames(4);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    runtime.GetTime().SetTimeScale(0.25f);
    Frames(4);
    // Four frames of 0.125 s at scale 0.25 add 0.125 s, and the frames at scale zero added
    // nothing.
    EXPECT_FLOAT_EQ(scaled, 0.125f);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TimingTest, UpdateTypesAdvanceAtTheirOwnPoint) {
    float normal = 0, late = 0, fixed = 0, manual = 0;
    Linear(normal, 1, 1);
    Linear(late, 1, 1).SetUpdateType(UpdateType::Late);
    Tween f = Linear(fixed, 1, 1).SetUpdateType(UpdateType::Fixed);
    Tween m = Linear(manual, 1, 1).SetUpdateType(UpdateType::Manual);
    EXPECT_EQ(f.GetUpdateType(), UpdateType::Fixed);
    // A quarter second holds twelve and a half fixed steps. The half step is not played, so the
    // fixed tween lags behind the normal one.
    Frames(2);
    EXPECT_FLOAT_EQ(normal, 0.25f);
    EXPECT_FLOAT_EQ(late, 0.25f);
    EXPECT_NEAR(fixed, 0.24f, 1e-5f);  // twelve whole fixed steps of 0.02 s
    EXPECT_FLOAT_EQ(manual, 0);
    tweens.ManualUpdate(0.5f);
    EXPECT_FLOAT_EQ(manual, 0.5f);
    // Switching back and forth keeps one update per frame.
    m.SetUpdateType(UpdateType::Normal).SetUpdateType(UpdateType::Manual).SetUpdateType(UpdateType::Normal);
    // A tween left registered twice after the switches would advance by 0.25 and reach 0.75
    // instead.
    Frames(1);
    EXPECT_FLOAT_EQ(manual, 0.625f);
}

TEST_F(TimingTest, ManualUpdateCanUseUnscaledTime) {
    float x = 0;
    Linear(x, 1, 1).SetUpdateType(UpdateType::Manual).SetUnscaledTime();
    // The first argument is scaled time and the second unscaled time. The tween follows the
    // second, so a scaled delta of zero does not hold it back.
    tweens.ManualUpdate(0, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TimingTest, BadDurationsAndDelaysCountAsZero) {
    // NaN needs its own case because each ordered comparison with it is false, so a plain test for
    // "less than zero" would let it through.
    const float bad[] = {-1.0f, std::nanf(""), -std::numeric_limits<float>::infinity()};
    for (float b : bad) {
        float x = 0;
        int completes = 0;
        Tween t = Linear(x, 10, b).SetDelay(b).OnComplete([&] { ++completes; });
        EXPECT_EQ(t.Duration(), 0.0f);
        // Even with no duration and no delay, a frame has to run before the end value is set and
        // the callback fires.
        Frames(1);
        EXPECT_EQ(x, 10.0f) << b;
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TimingTest, ZeroDurationEndlessLoopsStillComplete) {
    float x = 0;
    Tween t = Linear(x, 3, 0).SetLoops(-1);
    // Loops of no length would fit into one frame without limit, so the endless count gives way:
    // the end is set and the tween finishes.
    Frames(1);
    EXPECT_EQ(x, 3.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TimingTest, CallbacksOfEachKindRunInTheOrderAdded) {
    float x = 0;
    std::vector<int> calls;
    Linear(x, 1, 0.25f)
        .OnStart([&] { calls.push_back(1); })
        .OnStart([&] { calls.push_back(2); })
        .OnUpdate([&] { calls.push_back(3); })
        .OnComplete([&] { calls.push_back(5); })
        .OnComplete([&] { calls.push_back(6); })
        .OnKill([&] { calls.push_back(7); })
        .OnUpdate([&] { calls.push_back(4); });
    Frames(2);
    // The second frame is also the last. It still sends its update first, then completion, then
    // the kill that auto-kill brings.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4, 3, 4, 5, 6, 7}));
}

TEST_F(TimingTest, PauseRestartAndPlayBackwardsOfAKeptTween) {
    float x = 0;
    Tween t = Linear(x, 8, 1).SetAutoKill(false);
    Frames(2);
    t.Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(10);
    EXPECT_EQ(x, 8.0f);
    EXPECT_TRUE(t.IsActive());  // auto-kill off: finished but kept
    EXPECT_TRUE(t.IsComplete());
    t.Play();  // a finished tween stays finished
    EXPECT_FALSE(t.IsPlaying());
    // The frames before this ran well past the end, but the surplus is not stored: two frames
    // backwards give 8 - 2 = 6 at once.
    t.PlayBackwards();
    Frames(2);
    EXPECT_FLOAT_EQ(x, 6);
    EXPECT_TRUE(t.IsBackwards());
    Frames(10);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    // Restart also turns the direction forwards again, as the climb to 4 shows.
    t.Restart();
    EXPECT_TRUE(t.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(x, 4);
    t.Complete();
    EXPECT_EQ(x, 8.0f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TimingTest, RestartWaitsTheDelayAgainUnlessToldNot) {
    float x = 0;
    Tween t = Linear(x, 1, 1).SetDelay(0.25f).SetAutoKill(false);
    Frames(10);
    EXPECT_EQ(x, 1.0f);
    t.Restart();
    EXPECT_EQ(x, 0.0f);  // back on the start at once
    // These two frames use up the 0.25 s delay again, so nothing moves. After Restart(false) the
    // same two frames are motion.
    Frames(2);
    EXPECT_EQ(x, 0.0f);
    t.Restart(false);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TimingTest, KillWithCompleteSetsTheEndAndCallsBack) {
    float x = 0;
    int completes = 0, kills = 0;
    Tween t = Linear(x, 5, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frames(1);
    t.Kill(true);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    float y = 0;
    Tween u = Linear(y, 5, 1).OnComplete([&] { ++completes; });
    Frames(1);
    u.Kill();
    // A plain kill leaves the value where the single frame put it, 5 * 0.125, and does not count
    // as completion.
    EXPECT_FLOAT_EQ(y, 0.625f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TimingTest, CompleteOfAnEndlessTweenEndsItsCurrentLoop) {
    float x = 0;
    Tween t = Linear(x, 4, 1).SetLoops(-1, LoopType::Incremental);
    // One and a half seconds is the middle of the second loop, which runs from 4 to 8, so
    // completing stops at 8.
    Frames(12);
    t.Complete();
    EXPECT_EQ(x, 8.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(std::isinf(Linear(x, 1, 1).SetLoops(-1).Duration()), true);
}

TEST_F(TimingTest, DurationAndElapsedCountLoops) {
    float x = 0;
    Tween t = Linear(x, 1, 0.5f).SetLoops(4);
    EXPECT_FLOAT_EQ(t.Duration(), 2);
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    Frames(5);
    // The 0.625 s played are one loop of 0.5 s plus 0.125 s. Passing false measures within the
    // current loop: 0.125 / 0.5 = 0.25, against 0.625 / 2 = 0.3125 overall.
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.625f);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.125f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.3125f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 0.25f);
}

TEST_F(TimingTest, IdsFindKillAndRestartTweens) {
    float a = 0, b = 0, c = 0;
    Linear(a, 1, 1).SetId("shake").SetAutoKill(false);
    Linear(b, 1, 1).SetId("shake").SetAutoKill(false);
    Linear(c, 1, 1).SetId(7);
    Frames(2);
    EXPECT_TRUE(tweens.IsTweening("shake"));
    EXPECT_FALSE(tweens.IsTweening("nothing"));
    EXPECT_EQ(tweens.Find("shake").size(), 2u);
    EXPECT_EQ(tweens.Pause("shake"), 2);
    // Paused tweens still exist under their id but do not count as tweening.
    EXPECT_FALSE(tweens.IsTweening("shake"));
    EXPECT_EQ(tweens.Restart("shake"), 2);
    EXPECT_EQ(a, 0.0f);
    // These free functions act on the same service as the fixture's member, and return how many
    // tweens matched. Completing by id moves c to its end and leaves the others alone.
    EXPECT_EQ(Tweens::Kill(7, true), 1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(Tweens::Kill("shake"), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(Tweens::Kill("shake"), 0);
}

TEST_F(TimingTest, DelayedCallsRunInRealTimeByDefault) {
    int real = 0, game = 0;
    Tweens::DelayedCall(0.5f, [&] { ++real; });
    Tween g = Tweens::DelayedCall(0.5f, [&] { ++game; }, false);
    runtime.GetTime().SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(real, 0);
    Frames(1);
    EXPECT_EQ(real, 1);
    Frames(10);
    EXPECT_EQ(game, 0);
    EXPECT_TRUE(g.IsActive());
    // The scaled call has collected no time during fourteen frames at scale zero, so it still
    // needs its whole 0.5 s, four frames.
    runtime.GetTime().SetTimeScale(1);
    Frames(4);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(TimingTest, KillAllDropsPendingDelayedCallsAndOptionallyCompletes) {
    int calls = 0;
    float x = 0;
    Tweens::DelayedCall(0.25f, [&] { ++calls; });
    Linear(x, 3, 1);
    // The count includes the delayed call, which is a tween too. Without completion its callback
    // is dropped; with completion, further down, it fires during the call itself.
    EXPECT_EQ(Tweens::KillAll(), 2);
    Frames(4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(x, 0.0f);
    Tweens::DelayedCall(0.25f, [&] { ++calls; });
    Linear(x, 3, 1);
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(x, 3.0f);
}

}  // namespace
