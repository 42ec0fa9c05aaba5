// Plain float tweens that have been running for a while are advanced on a path of their
// own; everything a handle or a callback does to them mid-run must still land.
#include <memory>
#include <vector>

#include "engine/tween/TweenService.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using Engine::Ease;
using Engine::Tween;
namespace Tweens = Engine::Tweens;

using RunningTest = TweenTest;

TEST_F(RunningTest, ControlsAndQueriesActOnALongRunningTween) {
    float value = 0;
    Tween t = Linear(value, 1, 1);
    Frames(3);
    EXPECT_FLOAT_EQ(value, 0.375f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.375f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.375f);

    t.Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.375f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.375f);
    t.Play();
    Frames(3);
    EXPECT_FLOAT_EQ(value, 0.75f);

    t.PlayBackwards();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
    t.PlayForward();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.75f);

    t.SetEase(Ease::InQuad);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.875f * 0.875f);
    int updates = 0;
    t.OnUpdate([&] { ++updates; });
    Frames(1);
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(RunningTest, LoopsTurnAndTheEndLandsExactly) {
    float value = 0;
    int completes = 0;
    Tween t = Linear(value, 1, 0.5f).SetLoops(3).OnComplete([&] { ++completes; });
    float endless = 0;
    Tween forever = Linear(endless, 2, 0.5f).SetLoops(-1);
    Frames(5);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_FLOAT_EQ(endless, 0.5f);
    Frames(7);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(endless, 0.0f);
    EXPECT_EQ(forever.CompletedLoops(), 3);
    EXPECT_TRUE(forever.IsPlaying());
}

TEST_F(RunningTest, ScaledAndUnscaledTweensKeepTheirOwnTime) {
    float scaled = 0, unscaled = 0;
    Linear(scaled, 1, 1);
    Linear(unscaled, 1, 1).SetUnscaledTime();
    Frames(2);
    runtime.GetTime().SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    runtime.GetTime().SetTimeScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0.375f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

// A game's pause holds whatever moves, real-time tweens and delayed calls too, and plays
// exactly those on again: one its owner had paused stays paused, one nested in a sequence
// goes with the sequence, and one made while paused runs.
TEST_F(RunningTest, PausePlayingHoldsWhatMovedAndHandsBackOnlyThat) {
    float scaled = 0, unscaled = 0, stopped = 0, nested = 0, later = 0;
    int calls = 0;
    Linear(scaled, 1, 1);
    Linear(unscaled, 1, 1).SetUnscaledTime();
    Linear(stopped, 1, 1).Pause();
    Tweens::NewSequence().Append(Linear(nested, 1, 1));
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Frames(2);
    const std::vector<Tween> held = Engine::TweenService::Require().PausePlaying();
    EXPECT_EQ(held.size(), 4u) << "the scaled, the unscaled, the sequence and the delayed call";
    Linear(later, 1, 1).SetUnscaledTime();
    Frames(4);
    for (const float v : {scaled, unscaled, nested}) EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(later, 0.5f);
    for (const Tween& t : held) t.Play();
    Frames(2);
    for (const float v : {scaled, unscaled, nested}) EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(calls, 1) << "the delayed call went on from where it stood";
    EXPECT_FLOAT_EQ(stopped, 0.0f);
    EXPECT_FLOAT_EQ(later, 0.75f);
}

// One tween's setter pauses, kills, completes and re-eases the others in the middle of a
// frame, before and after their turn.
TEST_F(RunningTest, ASetterMayChangeOtherTweensMidFrame) {
    std::vector<float> values(5, 0.0f);
    std::vector<Tween> ts;
    for (int n = 0; n < 2; ++n) ts.push_back(Linear(values[n], 1, 1));
    bool act = false;
    float driver = 0;
    Tween driving = Tweens::To([&] { return driver; },
                               [&](float v) {
                                   driver = v;
                                   if (!act) return;
                                   act = false;
                                   for (Tween& t : ts) t.Pause();
                               },
                               1.0f, 10.0f)
                        .SetEase(Ease::Linear);
    for (int n = 2; n < 5; ++n) ts.push_back(Linear(values[n], 1, 1));
    Frames(3);
    act = true;
    Frames(1);
    // Tweens before the driver had moved this frame; the ones after it had not.
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_FLOAT_EQ(values[1], 0.5f);
    for (int n = 2; n < 5; ++n) EXPECT_FLOAT_EQ(values[n], 0.375f) << n;
    EXPECT_FLOAT_EQ(ts[0].Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(ts[4].Elapsed(), 0.375f);
    Frames(2);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_FLOAT_EQ(values[4], 0.375f);
    EXPECT_TRUE(driving.IsPlaying());
}

TEST_F(RunningTest, AnEaseChangedMidFrameStillGetsThatFramesTime) {
    float first = 0, second = 0;
    bool act = false;
    Tween later;
    Tweens::To([&] { return first; },
               [&](float v) {
                   first = v;
                   if (act) later.SetEase(Ease::InQuad);
                   act = false;
               },
               1.0f, 1.0f)
        .SetEase(Ease::Linear);
    later = Linear(second, 1, 1);
    Frames(3);
    act = true;
    Frames(1);
    EXPECT_FLOAT_EQ(second, 0.25f);  // InQuad at 0.5: the frame's time was not lost
    EXPECT_FLOAT_EQ(later.Elapsed(), 0.5f);
}

TEST_F(RunningTest, KillingManyLeavesTheRestUnder) {
    std::vector<float> values(64, 0.0f);
    std::vector<Tween> ts;
    for (float& v : values) ts.push_back(Linear(v, 1, 1));
    Frames(2);
    for (std::size_t n = 0; n < ts.size(); ++n)
        if (n % 4 != 3) ts[n].Kill();
    Frames(2);  // the survivors' entries move up
    for (std::size_t n = 3; n < ts.size(); n += 4) EXPECT_FLOAT_EQ(values[n], 0.5f) << n;
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    ts[7].Pause();
    EXPECT_FLOAT_EQ(ts[7].Elapsed(), 0.5f);
    ts[11].Complete();
    EXPECT_EQ(values[11], 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(values[7], 0.5f);
    EXPECT_FLOAT_EQ(values[15], 0.625f);
    EXPECT_EQ(tweens.ActiveCount(), 15);
    EXPECT_EQ(Tweens::KillAll(), 15);
    Frames(1);
    EXPECT_FLOAT_EQ(values[15], 0.625f);
}

TEST_F(RunningTest, SettersThatOwnTheirCapturesWork) {
    // Eight bytes but not copyable: it is called where the tween keeps it.
    auto box = std::make_unique<float>(0.0f);
    float* seen = box.get();
    Tween owning = Tweens::To([] { return 0.0f; }, [b = std::move(box)](float v) { *b = v; }, 1.0f, 1.0f)
                       .SetEase(Ease::Linear);
    Frames(4);
    EXPECT_FLOAT_EQ(*seen, 0.5f);
    owning.Pause();
    owning.Play();
    Frames(3);
    EXPECT_FLOAT_EQ(*seen, 0.875f);  // the box dies with the tween at the end
}

}  // namespace
