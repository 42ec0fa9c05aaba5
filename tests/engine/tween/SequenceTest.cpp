// Tween sequences: the timeline, loops, nesting, completion and killing.
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;
namespace Tweens = Engine::Tweens;

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence()
                     .PrependInterval(0.25f)                 // everything below moves 0.25 s back
                     .Append(Linear(a, 1, 1))                // 0.25 .. 1.25
                     .Append(Linear(b, 1, 0.5f))             // 1.25 .. 1.75
                     .Join(Linear(c, 1, 1))                  // 1.25 .. 2.25
                     .AppendInterval(0.5f)                   // ends at 2.75
                     .Insert(0.5f, Linear(d, 1, 0.5f))       // 0.5 .. 1.0
                     .InsertCallback(1.0f, [&] { log.push_back("one"); })
                     .AppendCallback([&] { log.push_back("end"); })
                     .PrependCallback([&] { log.push_back("zero"); });
    // The joined tween c ends at 2.25, later than b at 1.75, so the closing interval counts from
    // c: 2.25 + 0.5 = 2.75. Callbacks take up no time.
    EXPECT_FLOAT_EQ(s.Duration(), 2.75f);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"zero"});
    Frames(5);  // 0.75
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_EQ(b, 0.0f);
    // The eighth frame lands exactly on 1.0, which is enough for d to end and for the callback
    // placed there to fire.
    Frames(2);  // 1.0
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "one"}));
    Frames(4);  // 1.5
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.25f);
    Frames(10);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "one", "end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, MovesOnOneTransformChainFromEachOthersEnd) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    Tweens::NewSequence()
        .Append(Tweens::Move(box, {1, 0, 0}, 0.5f).SetEase(Engine::Ease::Linear))
        .Append(Tweens::Move(box, {1, 2, 0}, 0.5f).SetEase(Engine::Ease::Linear));
    // The second move reads its start when its turn comes, so x stays at 1. Had it kept the x = 0
    // from when it was built, x would be 0.5 here.
    Frames(6);  // 0.75
    EXPECT_FLOAT_EQ(box.Position().x, 1);
    EXPECT_FLOAT_EQ(box.Position().y, 1);
    Frames(2);
    EXPECT_EQ(box.Position(), glm::vec3(1, 2, 0));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float a = 0, b = 0;
    int steps = 0;
    Tweens::NewSequence()
        .Append(Linear(a, 1, 0.5f))
        .Append(Linear(b, 1, 0.5f))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    Frames(10);  // 1.25: 0.25 into the way back
    // The playhead stands at 2 - 1.25 = 0.75 on the timeline, still past the end of a, while b is
    // at (0.75 - 0.5) / 0.5 = 0.5.
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(steps, 1);
    Frames(4);  // 1.75
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Frames(2);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, RestartLoopsRewindTheirTweensAndCallEveryLoop) {
    float a = 0;
    int calls = 0, nestedCompletes = 0;
    Tweens::NewSequence()
        .AppendCallback([&] { ++calls; })
        .Append(Linear(a, 1, 0.5f).OnComplete([&] { ++nestedCompletes; }))
        .SetLoops(3);
    Frames(5);  // 0.625: 0.125 into the second loop
    EXPECT_FLOAT_EQ(a, 0.25f);
    // The callback at time 0 fires again as each loop begins, while the inner OnComplete has fired
    // only for the one pass that a has finished.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(nestedCompletes, 1);
    Frames(20);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(nestedCompletes, 3);
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensAndNestedHandlesCannotBeSteered) {
    float a = 0;
    Tween inner = Linear(a, 1, 1);
    Sequence s = Tweens::NewSequence().Append(inner);
    inner.Kill();  // owned by the sequence: ignored
    inner.Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_TRUE(inner.IsActive());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, NestedSequencesAndCompletion) {
    float a = 0, b = 0;
    int completes = 0;
    Sequence inner = Tweens::NewSequence().Append(Linear(a, 1, 0.5f));
    Sequence outer = Tweens::NewSequence().Append(inner).Append(Linear(b, 1, 0.5f));
    outer.OnComplete([&] { ++completes; });
    // No frame has run yet, so this single call has to start and finish the tweens on both levels.
    outer.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, AStartedSequenceOrTweenCannotBeAdded) {
    Engine::LogCapture capture;
    float a = 0, b = 0;
    Tween started = Linear(a, 1, 1);
    Sequence s = Tweens::NewSequence().AppendInterval(1);
    // This frame starts both s and the loose tween, so the two appends below fail for different
    // reasons: a running target, then a running argument.
    Frames(1);
    s.Append(Linear(b, 1, 1));
    Tweens::NewSequence().Append(started);
    EXPECT_EQ(capture.Errors().size(), 2u);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
}

}  // namespace
