/*
 * Tests how tween-driven animations play, loop, wait, chain and remove themselves, mainly through
 * scale animations that write to a journal. A test makes its animations, followers before the ones
 * that chain them because configure takes references to them, then moves the fixture's clock and
 * reads scales, play counts or entries. The clock goes in steps of 1/16 second, and a play at
 * start comes in the first step, so due times count from 0.0625. Many checks sit just before or
 * after a due time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "tests/velkin/Animations/AnimationFixture.h"
#include "velkin/Animations/DurationData.h"
#include "velkin/Animations/ScaleAnimation.h"
#include "velkin/Gameplay/Health.h"

using namespace Velkin::Animations;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace VelkinTest {
namespace {

using Journal = std::vector<std::string>;

// Gives the tests animations that write to one journal, with entries such as parent.build, and a
// way to read it back. Because the list is shared, it also shows the order of events between
// objects.
class Animation : public AnimationFixture {
protected:
    Journal journal;

    // Scales its own object from 1 to 2 in half a second, linearly.
    JournalAnimation& Make(const std::string& tag, const std::function<void(JournalAnimation&)>& configure = {}) {
        // configure runs after the defaults, so a test can replace the end value, ease or play
        // mode. Tags should differ within a test, or Entries mixes their lines.
        return Add<JournalAnimation>(
            scene->CreateObject(tag),
            [&](JournalAnimation& a) {
                a.to = 2;
                a._ease = Engine::Ease::Linear;
                if (configure) configure(a);
            },
            journal, tag);
    }
    static float ScaleOf(const DAnimation& a) { return a.GetTransform().LocalScale().x; }
    Journal Entries(const std::string& tag) const {
        Journal out;
        // rfind at position 0 is a prefix test. The dot keeps the tag loop2 from matching loop20,
        // and substr drops it too, so parent.build becomes build.
        for (const auto& line : journal)
            if (line.rfind(tag + ".", 0) == 0) out.push_back(line.substr(tag.size() + 1));
        return out;
    }
};

TEST_F(Animation, ASinglePlayCompletesAndRestartsItsChainEveryTimeItsTweenRunsToTheEnd) {
    JournalAnimation& child = Make("child");  // says PlayOnStart, but is chained below
    JournalAnimation& parent = Make("parent", [&](JournalAnimation& a) { a._onComplete = {Engine::Ref<DAnimation>(&child)}; });
    int completed = 0;
    parent.Completed.Add([&] { ++completed; });

    // Four steps of a linear half-second tween give 1 + 0.25 / 0.5 = 1.5, so the step that builds
    // the tween also advances it.
    Seconds(0.25f);
    EXPECT_EQ(child._playMode, AnimationPlayMode::PlayByScript);
    EXPECT_EQ(child.Plays(), 0) << "a chained animation never plays at start";
    EXPECT_FLOAT_EQ(ScaleOf(parent), 1.5f);
    EXPECT_TRUE(parent.IsPlaying());

    Seconds(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(parent), 2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(child.Plays(), 1);

    // Play on a finished, non-relative animation changes nothing.
    parent.GetTransform().SetLocalScale(glm::vec3(1.75f));
    parent.Play();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(parent), 1.75f);
    EXPECT_EQ(completed, 1);

    // Restart replays the same tween, whose completion callbacks fire again.
    parent.Restart();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(parent), 2.0f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(child.Plays(), 2);
    // The first play logs first, play and build. Play and Restart then log play alone, because the
    // finished tween is kept and used again.
    EXPECT_THAT(Entries("parent"), ElementsAre("first", "play", "build", "play", "play"));
    EXPECT_EQ(parent.Plays(), 3);
}

TEST_F(Animation, ChainedAnimationsRestartInArrayOrder) {
    // Made in the opposite order to the array, so creation order cannot explain the result.
    JournalAnimation& second = Make("second");
    JournalAnimation& first = Make("first");
    Make("parent", [&](JournalAnimation& a) {
        a._onComplete = {Engine::Ref<DAnimation>(&first), Engine::Ref<DAnimation>(&second)};
    });
    Seconds(0.4375f);
    // Drops the entries of the parent's start after seven of its eight steps, so the last step
    // alone fills the journal. One follower gets through its build before the next starts.
    journal.clear();
    Seconds(0.0625f);  // the parent's tween reaches its end
    EXPECT_THAT(journal, ElementsAre("first.first", "first.play", "first.build", "second.first", "second.play",
                                     "second.build"));
}

TEST_F(Animation, ALoopThatFinishesRestartsAChainedAnimationWaitingInItsStartDelay) {
    JournalAnimation& child = Make("child", [](JournalAnimation& a) { a.startDelay = 0.25f; });
    JournalAnimation& parent = Make("parent", [&](JournalAnimation& a) {
        a._loops = 2;
        a._destroyOnFinish = true;
        a._onComplete = {Engine::Ref<DAnimation>(&child)};
    });
    (void)parent;
    Seconds(0.9375f);
    child.Play();  // waits until 1.1875; the parent's cycle ends at 1.125 and restarts it
    // At 1.1875 the wait begun by Play would run out, so a count of 0 shows that the parent's
    // restart cancelled it.
    Seconds(0.25f);
    EXPECT_EQ(child.Plays(), 0) << "the restart waits a fresh start delay, to 1.375";
    Seconds(0.25f);
    EXPECT_EQ(child.Plays(), 1);
    // The cancelled play leaves its first and play entries, but Plays counts a play only once its
    // delay is over.
    EXPECT_THAT(Entries("child"), ElementsAre("first", "play", "first", "play", "build"));
}

TEST_F(Animation, LoopCountsPlayHalvesOfCyclesAndOnlyAnExactEndWithSelfRemovalFinishes) {
    // Two loops make one forward-and-back cycle, and completion needs the halves played to equal
    // the count. With 3, the second cycle brings them from 2 to 4, past the count, so it rests at
    // 1 without finishing or being removed.
    struct Case {
        int loops;
        int cycles;         // forward halves seen in six seconds
        float finalScale;   // where it rests (or was when removed)
        int completed;      // also the chain restarts
        bool removed;
    };
    const Case cases[] = {
        {0, 1, 2.0f, 0, false},  // plays once, like 1, but never finishes
        {2, 1, 1.0f, 1, true},   // one forward-and-back cycle
        {3, 2, 1.0f, 0, false},  // odd: two cycles, never equal to the count
        {4, 2, 1.0f, 1, true},
        {-1, 5, -1, 0, false},   // endless
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops));
        JournalAnimation& child = Make("child" + std::to_string(c.loops), [](JournalAnimation& a) { a.to = 3; });
        JournalAnimation& a = Make("loop" + std::to_string(c.loops), [&](JournalAnimation& x) {
            x._loops = c.loops;
            x._destroyOnFinish = true;
            x._onComplete = {Engine::Ref<DAnimation>(&child)};
        });
        int completed = 0;
        a.Completed.Add([&] { ++completed; });
        const Engine::Ref<Engine::Transform> transform(&a.GetTransform());

        int cycles = 0;
        bool atTop = false;
        float last = 1;
        for (int frame = 0; frame < 6 * 16; ++frame) {
            Step();
            if (transform.IsEmpty()) break;
            last = transform->LocalScale().x;
            // Counts arrivals at the top. atTop is set at 1.999 and cleared only at 1.001, so
            // frames resting at 2 add nothing.
            if (!atTop && last >= 1.999f) ++cycles;
            atTop = last >= 1.999f ? true : (last <= 1.001f ? false : atTop);
        }
        if (c.loops == -1) {
            EXPECT_GE(cycles, c.cycles);
        } else {
            EXPECT_EQ(cycles, c.cycles);
            EXPECT_FLOAT_EQ(last, c.finalScale);
        }
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(child.Plays(), c.completed) << "the chain restarts exactly when Completed is raised";
        EXPECT_EQ(transform.IsEmpty(), c.removed);
        Engine::Tweens::KillAll();
    }
}

TEST_F(Animation, ASinglePlayThatRemovesItselfGoesAfterItsDurationPlusTheKillDelayOfTheSettings) {
    // Without the kill delay the object would go at 0.5625, before the first check at 0.6875. The
    // second check falls on the due time, 0.8125.
    UseContent({{"resources/TweenSettings.json", R"({"type": "TweenSettings", "killDelay": 0.25})"}});
    JournalAnimation& a = Make("a", [](JournalAnimation& x) { x._destroyOnFinish = true; });
    const Engine::Ref<Engine::SceneObject> object(&a.GetSceneObject());

    Seconds(0.6875f);  // built on the first frame: due at 1/16 + 0.5 + 0.25
    EXPECT_FALSE(object.IsEmpty());
    Seconds(0.125f);
    EXPECT_TRUE(object.IsEmpty());
}

// The removal goes through the object's hit points when it has them, so it dies as such.
TEST_F(Animation, ASelfRemovingAnimationOfAnObjectWithHealthKillsItThroughIt) {
    JournalAnimation& a = Make("a", [](JournalAnimation& x) { x._destroyOnFinish = true; });
    auto& health = a.GetSceneObject().AddComponent<Velkin::Gameplay::Health>();
    health.SetMaxPoints(3);
    health.SetCurrentPoints(3);
    int died = 0;
    health.Died.Add([&] { ++died; });
    const Engine::Ref<Engine::SceneObject> object(&a.GetSceneObject());
    Seconds(1.0f);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(object.IsEmpty());
}

TEST_F(Animation, TheStartDelayAppliesToTheFirstPlayOnlyAndAgainAfterReInit) {
    JournalAnimation& a = Make("a", [](JournalAnimation& x) { x.startDelay = 0.25f; });
    Seconds(0.25f);
    EXPECT_EQ(a.Plays(), 0);
    EXPECT_FLOAT_EQ(ScaleOf(a), 1.0f) << "nothing is built during the delay";
    Seconds(0.75f);
    EXPECT_EQ(a.Plays(), 1);
    EXPECT_FLOAT_EQ(ScaleOf(a), 2.0f);

    a.Restart();
    EXPECT_EQ(a.Plays(), 2) << "later plays never wait";

    // ReInit(true) sets the count to 0, builds a tween at once and makes the next play a first one
    // again, with its delay. So reset and build come before first in the journal, and no build
    // follows the last play.
    a.ReInit(true);
    EXPECT_EQ(a.Plays(), 0);
    a.Restart();
    EXPECT_EQ(a.Plays(), 0);
    Seconds(0.3125f);
    EXPECT_EQ(a.Plays(), 1);
    EXPECT_THAT(Entries("a"), ElementsAre("first", "play", "build", "play", "reset", "build", "first", "play"));
}

TEST_F(Animation, PlayingDuringTheFirstStartDelayStartsTheWaitOver) {
    JournalAnimation& a = Make("a", [](JournalAnimation& x) { x.startDelay = 0.5f; });
    Seconds(0.3125f);
    a.Play();  // the first wait (due at 0.5625) is cancelled; a new one runs to 0.8125
    // 0.6875 lies between the two due times, so a first wait left alive would show as a play here.
    Seconds(0.375f);
    EXPECT_EQ(a.Plays(), 0);
    Seconds(0.25f);
    EXPECT_EQ(a.Plays(), 1);
    EXPECT_THAT(Entries("a"), ElementsAre("first", "play", "first", "play", "build"));
}

TEST_F(Animation, StopPausesUntilTheNextCycleWithoutACycleDelayAndEndsTheLoopWithOne) {
    // Without a cycle delay Stop pauses the tween but leaves the loop routine running. The scale
    // holds 1.5 until the routine turns the tween round at about 0.625, and a quarter second
    // backwards brings it to 1 by the check at 0.875.
    JournalAnimation& a = Make("a", [](JournalAnimation& x) { x._loops = -1; });
    Seconds(0.25f);
    ASSERT_NE(a.Stop(), nullptr);
    const float frozen = ScaleOf(a);
    Seconds(0.125f);
    EXPECT_FLOAT_EQ(ScaleOf(a), frozen) << "paused where it was";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(a), 1.0f) << "the loop routine played it back from there";

    // With a cycle delay Stop ends the routine and leaves the tween alone: after 0.375 seconds the
    // scale is 1.75, and it then rests at 2.
    JournalAnimation& b = Make("b", [](JournalAnimation& x) {
        x._loops = -1;
        x.delayBetweenCycles = 0.25f;
    });
    Seconds(0.25f);
    b.Stop();
    Seconds(0.125f);
    EXPECT_GT(ScaleOf(b), 1.5f) << "the current half runs on";
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 2.0f) << "and nothing plays it back";

    JournalAnimation& idle = Make("idle", [](JournalAnimation& x) { x._playMode = AnimationPlayMode::PlayByScript; });
    EXPECT_EQ(idle.Stop(), nullptr) << "no tween, nothing returned";
}

TEST_F(Animation, ARelativeSinglePlayCompletesOnlyForTheTweenOfItsFirstPlay) {
    // Each play adds 1 to the current scale: 1 to 2, then 2 to 3. Completion is tied to the first
    // tween, and the second play builds another, so completed stays at 1.
    JournalAnimation& a = Make("a", [](JournalAnimation& x) {
        x._isRelative = true;
        x.to = 1;
    });
    int completed = 0;
    a.Completed.Add([&] { ++completed; });
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(ScaleOf(a), 2.0f);
    const Engine::Tween first = a.CurrentTween();
    a.Play();
    EXPECT_NE(a.CurrentTween(), first) << "rebuilt on every play";
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(ScaleOf(a), 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a.builds, 2);
}

TEST_F(Animation, EndValuesAreDrawnOnceUnlessTheyComeOutNegative) {
    // A result below zero is calculated again on the next call. fixed gives -1 each time, drawn
    // gives new numbers from -3 to -2, and kept draws once and holds its positive number.
    JournalAnimation& fixed = Make("fixed", [](JournalAnimation& x) {
        x._playMode = AnimationPlayMode::PlayByScript;
        x.to = -1;
    });
    JournalAnimation& drawn = Make("drawn", [](JournalAnimation& x) {
        x._playMode = AnimationPlayMode::PlayByScript;
        x.isRandomnessSupported = true;
        x._to = {-3, -2};
    });
    JournalAnimation& kept = Make("kept", [](JournalAnimation& x) {
        x._playMode = AnimationPlayMode::PlayByScript;
        x.isRandomnessSupported = true;
        x._to = {1, 5};
    });
    std::vector<float> draws;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fixed.CalculatedTo(), -1.0f);
        draws.push_back(drawn.CalculatedTo());
        EXPECT_GE(draws.back(), -3.0f);
        EXPECT_LE(draws.back(), -2.0f);
    }
    EXPECT_NE(draws.front(), draws.back()) << "a negative draw reads as not drawn yet";
    const float first = kept.CalculatedTo();
    EXPECT_EQ(kept.CalculatedTo(), first);
}

TEST_F(Animation, MisuseRaisesTheFixedMessages) {
    JournalAnimation& a = Make("a", [](JournalAnimation& x) {
        x._playMode = AnimationPlayMode::PlayByScript;
        x.isDurationDataMode = true;
    });
    // ReInit throws to its caller, while the same error inside Play is caught and logged, so the
    // two need different checks.
    try {
        a.ReInit(false);
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "No duration data provided!");
    }
    {
        Engine::LogCapture log;
        a.Play();  // inside the play routine: reported like any failing routine
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("No duration data provided!"));
    }

    JournalAnimation& b = Make("b", [](JournalAnimation& x) { x._playMode = AnimationPlayMode::PlayByScript; });
    try {
        b.SetUpdateType(Engine::UpdateType::Manual);
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "Cant set update type for tween if CurrentTween = null");
    }
    // With no start delay Play builds and returns the tween at once, so its update type can change
    // before any step. A manual 0.25 is then half of the way: 1.5.
    b.Play()->SetUpdateType(Engine::UpdateType::Manual);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f) << "a manual tween only moves when updated by hand";
    tweens.ManualUpdate(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.5f);
}

TEST_F(Animation, ChainQueriesFollowTheDrawnDurations) {
    auto byScript = [](float d) {
        return [d](JournalAnimation& x) {
            x._playMode = AnimationPlayMode::PlayByScript;
            x.duration = d;
        };
    };
    JournalAnimation& leaf = Make("leaf", byScript(1.0f));
    JournalAnimation& longOne = Make("long", byScript(1.0f));
    JournalAnimation& shortOne = Make("short", [&](JournalAnimation& x) {
        byScript(0.25f)(x);
        x._onComplete = {Engine::Ref<DAnimation>(&leaf)};
    });
    JournalAnimation& equalShort = Make("equal", byScript(0.25f));
    JournalAnimation& root = Make("root", [&](JournalAnimation& x) {
        byScript(0.5f)(x);
        x._onComplete = {Engine::Ref<DAnimation>(&longOne), Engine::Ref<DAnimation>(&shortOne),
                         Engine::Ref<DAnimation>(&equalShort)};
    });
    // The sum runs through short: 0.5 + 0.25 + 1 = 1.75, against 1.5 through long and 0.75 through
    // equal. LastTweenInChain gives short and not leaf, so it looks only at root's direct
    // followers.
    EXPECT_FLOAT_EQ(root.ChainDuration(), 0.5f + 0.25f + 1.0f);
    EXPECT_EQ(root.LastTweenInChain(), &shortOne) << "the shortest, the earlier of equals";
    EXPECT_EQ(leaf.LastTweenInChain(), &leaf);
    EXPECT_FLOAT_EQ(leaf.ChainDuration(), 1.0f);
}

TEST_F(Animation, PlayOnVisiblePlaysOnlyWhileNoTweenWasBuilt) {
    JournalAnimation& a = Make("a", [](JournalAnimation& x) { x._playMode = AnimationPlayMode::PlayOnVisible; });
    Seconds(0.25f);
    EXPECT_EQ(a.Plays(), 0);
    a.BecomeVisible();
    EXPECT_EQ(a.Plays(), 1);
    // Half a second is the tween's whole length. That it exists, finished or not, is what stops
    // the second appearance from playing.
    Seconds(0.5f);
    a.BecomeVisible();
    EXPECT_EQ(a.Plays(), 1);
}

TEST_F(Animation, SetDurationIsKeptByRebuildsAndRetimesARunningLoop) {
    JournalAnimation& a = Make("a", [](JournalAnimation& x) { x._loops = -1; });
    Seconds(0.5625f);  // the forward wait (half a second from the first frame) is over
    // The tween turns round in the next step, at 0.625, and that half waits the new 0.25, to
    // 0.875. With the old half second it would still run backwards at 0.9375.
    a.SetDuration(0.25f);
    Seconds(0.0625f);
    EXPECT_TRUE(a.CurrentTween().IsBackwards());
    Seconds(0.3125f);  // the backward wait took a quarter; with the old half it would go on
    EXPECT_FALSE(a.CurrentTween().IsBackwards());
    EXPECT_FLOAT_EQ(a.CurrentTween().Duration(false), 0.5f) << "the built tween keeps its length";
    a.ReInit(true);
    EXPECT_FLOAT_EQ(a.CurrentTween().Duration(false), 0.25f);
    EXPECT_FLOAT_EQ(a.CalculatedDuration(), 0.25f);
}

TEST_F(Animation, AnimationsSharingADurationAssetSeeOneRangeAndDrawTheirOwnDurations) {
    // Both objects get the same component text, so equal references show one shared asset, and
    // differing durations show that each animation draws for itself.
    const std::string component =
        R"({"type": "ScaleAnimation", "isDurationDataMode": true, "_durationData": {"asset": "Shared"},
            "_playMode": "PlayByScript", "_ease": "OutBack", "_loops": 2})";
    UseContent({{"resources/Shared.json", R"({"type": "DurationData", "value": [0.25, 2]})"},
                {"scenes/Level.json", R"({"objects": [{"name": "A", "components": [)" + component +
                                          R"(]}, {"name": "B", "components": [)" + component + "]}]}"}},
               {"Level"});
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level"));
    const auto animations = runtime.Scenes().FindAll<ScaleAnimation>();
    ASSERT_EQ(animations.size(), 2u);
    ASSERT_FALSE(animations[0]->_durationData.IsEmpty());
    EXPECT_EQ(animations[0]->_durationData, animations[1]->_durationData);
    EXPECT_EQ(animations[0]->_durationData->Value(), glm::vec2(0.25f, 2));
    EXPECT_EQ(animations[0]->Ease(), Engine::Ease::OutBack);
    EXPECT_EQ(animations[0]->_loops, 2);
    const float d0 = animations[0]->CalculatedDuration(), d1 = animations[1]->CalculatedDuration();
    for (float d : {d0, d1}) {
        EXPECT_GE(d, 0.25f);
        EXPECT_LE(d, 2.0f);
    }
    EXPECT_NE(d0, d1);
}

}  // namespace
}  // namespace VelkinTest
