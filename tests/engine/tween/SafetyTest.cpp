// Tween safety: inert handles, dying targets, and callbacks that kill, create or fail mid-update.
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/engine/tween/TweenFixture.h"

namespace {

using Engine::Tween;
namespace Tweens = Engine::Tweens;

using SafetyTest = TweenTest;

TEST_F(SafetyTest, ADefaultHandleDoesNothing) {
    Tween none;
    // The callback would fail the test if the Complete or Kill(true) below ran it.
    none.SetEase(Engine::Ease::InQuad).SetLoops(3).OnComplete([] { FAIL(); });
    none.Play();
    none.Restart();
    none.PlayBackwards();
    none.Complete();
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Elapsed(), 0.0f);
    EXPECT_EQ(none.Duration(), 0.0f);
    // Both the sequence and the appended tween are empty handles here, so neither side has a
    // record to work on.
    Engine::Sequence{}.Append(none).AppendInterval(1);
}

TEST_F(SafetyTest, AKilledHandleIsInertEvenAfterItsSlotIsReused) {
    float a = 0, b = 0;
    int kills = 0, completes = 0;
    Tween old = Linear(a, 1, 1).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    old.Kill();
    old.Kill();
    old.Complete();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    Tween fresh = Linear(b, 1, 1);
    EXPECT_EQ(fresh.Index(), old.Index());  // the pool hands the slot out again
    EXPECT_NE(fresh.Generation(), old.Generation());
    old.Kill();
    old.Pause();
    // If this reached the reused slot, the ten-second delay would hold b at 0 instead of the 0.5
    // expected after four frames.
    old.SetDelay(10);
    Frames(4);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 0.0f);
}

TEST_F(SafetyTest, HandlesStayInertAfterClear) {
    float a = 0, b = 0;
    Tween before = Linear(a, 1, 1);
    // Due within the first of the four frames below, so it would fail the test if Clear left it
    // behind.
    Tweens::DelayedCall(0.1f, [] { FAIL(); });
    Tweens::Clear();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    Tween after = Linear(b, 1, 1);
    // Clear also frees the slots, so the same index comes round again and only the generation can
    // tell the two handles apart.
    EXPECT_EQ(after.Index(), before.Index());
    EXPECT_FALSE(before.IsActive());
    before.Kill();
    Frames(4);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SafetyTest, ADestroyedTargetEndsItsTweenQuietly) {
    Engine::SceneObject& now = scene.CreateObject("Now");
    Engine::SceneObject& later = scene.CreateObject("Later");
    int calls = 0;
    // Both callbacks share one counter: a tween that ends because its target died runs neither
    // OnComplete nor OnKill.
    Tween a = Tweens::Move(now.GetTransform(), {1, 0, 0}, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Tween b = Tweens::PunchScale(later.GetTransform(), glm::vec3(1), 1);
    Frames(1);
    Engine::DestroyImmediate(now);
    Engine::Destroy(later);  // at the end of this frame
    // Destroy only takes effect at the end of a frame, so the second frame is the one in which the
    // service meets the dead target.
    Frames(2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SafetyTest, AnyTweenCanBeBoundToAnObject) {
    Engine::SceneObject& owner = scene.CreateObject("Owner");
    float x = 0;
    Tween t = Linear(x, 1, 1).SetTarget(Engine::Ref<Engine::Object>(owner));
    Frames(1);
    Engine::DestroyImmediate(owner);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    // Only the frame before the destruction counted, 1/8 of the way.
    EXPECT_FLOAT_EQ(x, 0.125f);
}

TEST_F(SafetyTest, ASequenceTweenWhoseTargetDiesIsSkipped) {
    Engine::SceneObject& box = scene.CreateObject("Box");
    float x = 0;
    Engine::Sequence s = Tweens::NewSequence().Append(Tweens::Move(box.GetTransform(), {1, 0, 0}, 0.5f)).Append(Linear(x, 1, 0.5f));
    Frames(1);
    Engine::DestroyImmediate(box);
    // Together with the first frame this makes 8 * 0.125 = 1 second, the full length of both
    // steps. The second step must still reach its end although the first lost its target.
    Frames(7);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SafetyTest, CallbacksMayKillCreateAndCompleteDuringTheUpdate) {
    float a = 0, b = 0, c = 0;
    std::vector<Tween> made;
    Tween victim = Linear(b, 1, 1);
    Tween other = Linear(c, 1, 1);
    // Runs once per frame, so from the second frame on both handles are already finished. These
    // repeated calls must stay without effect, even if one of the new tweens has taken over a
    // freed slot.
    Linear(a, 1, 1).OnUpdate([&] {
        victim.Kill();
        other.Complete();
        // Enough new tweens to grow the pool while it is being walked.
        if (made.size() < 3000) made.push_back(Linear(a, 1, 1));
    });
    Frames(3);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(made.size(), 3u);
    EXPECT_TRUE(made.back().IsActive());
}

TEST_F(SafetyTest, ATweenMayKillOrCompleteItselfFromItsOwnCallbacks) {
    float a = 0, b = 0;
    int aUpdates = 0, bCompletes = 0;
    // Declared before the assignment so that the callback can capture the handle by reference; it
    // is filled in by the time the first frame runs the callback.
    Tween ta;
    ta = Linear(a, 1, 1).OnUpdate([&] { ++aUpdates; ta.Kill(); }).OnUpdate([&] { ++aUpdates; });
    Tween tb;
    // Completing from within an update must still run OnComplete exactly once, not once for the
    // call and again for the frame that was under way.
    tb = Linear(b, 1, 1).OnUpdate([&] { tb.Complete(); }).OnComplete([&] { ++bCompletes; });
    Frames(3);
    EXPECT_EQ(aUpdates, 1);  // the second callback of a killed tween is skipped
    EXPECT_EQ(bCompletes, 1);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SafetyTest, KillAllAndClearFromInsideCallbacks) {
    float a = 0, b = 0, c = 0;
    Tween survivor;
    Linear(a, 1, 0.125f).OnComplete([&] {
        EXPECT_EQ(Tweens::KillAll(), 2);  // `b`, and `a` itself, which is finishing
        survivor = Linear(c, 1, 1);       // made after the kill-all: lives on
    });
    Tween tb = Linear(b, 1, 1);
    Frames(1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(survivor.IsActive());
    survivor.OnUpdate([&] { Tweens::Clear(); });
    Frames(1);
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // The service has to stay usable after being cleared from inside a callback: a new one-frame
    // tween still runs to its end.
    Linear(a, 5, 0.125f);
    Frames(1);
    EXPECT_EQ(a, 5.0f);
}

TEST_F(SafetyTest, KillCallbacksThatKillAllOrMakeTweensDuringKillAll) {
    float a = 0, b = 0;
    Tween made;
    // The outer KillAll is entered a second time from this callback and then sees a new tween
    // appear. It may only cover tweens that existed when it began, so the new one is the single
    // survivor.
    Linear(a, 1, 1).OnKill([&] {
        Tweens::KillAll();
        made = Linear(b, 1, 1);
    });
    Linear(b, 1, 1);
    Tweens::KillAll();
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(SafetyTest, AFailingCallbackIsLoggedAndTheRestGoesOn) {
    Engine::LogCapture capture;
    float a = 0, b = 0;
    Linear(a, 1, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    Linear(b, 1, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    // One error for each of the two frames: a throwing callback does not end its tween, which is
    // why a keeps moving as well.
    ASSERT_EQ(capture.Errors().size(), 2u);
    EXPECT_EQ(capture.Errors()[0], "Tween.OnUpdate failed: boom");
}

// A failure is logged in the same line as a failed component hook: the tween's target is
// named while it lives, and one the failing code destroyed is said to be gone.
TEST_F(SafetyTest, AFailureNamesWhatTheFailingCodeBelongsTo) {
    // Each case builds something that fails once within a single frame, and line is the exact log
    // entry expected. The getter throws an int to cover exceptions that do not derive from
    // std::exception and so carry no message.
    struct Case {
        const char* name;
        std::function<void(Engine::SceneObject& box)> make;
        const char* line;
    };
    const auto boom = [] { throw std::runtime_error("boom"); };
    const std::vector<Case> cases = {
        {"a target that lives",
         [&](Engine::SceneObject& box) { Tweens::Move(box.GetTransform(), {1, 0, 0}, 1).OnStart(boom); },
         "Tween.OnStart on 'Box' failed: boom"},
        {"a target the callback destroyed",
         [&](Engine::SceneObject& box) {
             // The reference dangles once the object is destroyed, so the callback must not touch
             // box afterwards. The log entry has to do without the name for the same reason.
             Tweens::Move(box.GetTransform(), {1, 0, 0}, 1).OnUpdate([&box] {
                 Engine::DestroyImmediate(box);
                 throw std::runtime_error("gone");
             });
         },
         "Tween.OnUpdate on an object it destroyed failed: gone"},
        {"a setter of a tween bound to an object",
         [&](Engine::SceneObject& box) {
             Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad value"); }, 1.0f, 1)
                 .SetTarget(Engine::Ref<Engine::Object>(box));
         },
         "Tween.setter on 'Box' failed: bad value"},
        {"a getter", [&](Engine::SceneObject&) { Tweens::To([]() -> float { throw 7; }, [](float) {}, 1.0f, 1); },
         "Tween.getter failed: unknown exception"},
        {"a sequence's callback",
         [&](Engine::SceneObject&) { Tweens::NewSequence().AppendInterval(0.1f).AppendCallback(boom); },
         "Sequence.callback failed: boom"},
        {"a delayed call", [&](Engine::SceneObject&) { Tweens::DelayedCall(0.1f, boom); },
         "DelayedCall.OnComplete failed: boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, so ElementsAre sees this case's errors alone.
        Engine::LogCapture capture;
        c.make(scene.CreateObject("Box"));
        Frames(1);
        EXPECT_THAT(capture.Errors(), ::testing::ElementsAre(c.line));
        // Tweens such as the one with the throwing setter would otherwise fail again in the next
        // case's frame and add a second line to its capture.
        Tweens::KillAll();
    }
}

TEST_F(SafetyTest, ServiceLookupWithoutAServiceFails) {
    Engine::Runtime bare;  // current now, without tweens
    EXPECT_THROW(Tweens::NewSequence(), Engine::Error);
    EXPECT_EQ(Engine::TweenService::Current(), nullptr);
    // An empty handle needs no service, unlike creating a sequence, which throws without one.
    Tween none;
    none.Kill();
}

TEST_F(SafetyTest, LargeCapturesStillWork) {
    float x = 0;
    std::string big(100, 'x');
    std::array<double, 8> weights{};
    // Only the last element is set, and the setter divides it by 2 to get a factor of 1. So x
    // reaches 1 only if the whole 64-byte array arrived intact in the stored setter.
    weights[7] = 2;
    Tweens::To([&x, weights] { return x + static_cast<float>(weights[0]); },
               [&x, weights](float v) { x = v * static_cast<float>(weights[7]) / 2; }, 1.0f, 0.25f);
    Frames(2);
    EXPECT_EQ(x, 1.0f);
    static_assert(!Engine::TweenCallback::FitsInline<decltype([weights] {})>());
    // Four pointers make 32 bytes on a 64-bit platform, the limit that still fits.
    static_assert(Engine::TweenCallback::FitsInline<decltype([p = &x, q = &x, r = &x, s = &x] {})>());
    (void)big;
}

}  // namespace

namespace {

// Captured state that owns something is released when the tween goes, whichever way
// the setter was stored (inline in the record for 8 bytes, beside it up to 32).
TEST_F(SafetyTest, CapturedStateIsReleasedWithTheTween) {
    auto shared = std::make_shared<float>(0.0f);
    auto owned = std::make_unique<float>(0.0f);
    std::weak_ptr<float> watch = shared;
    Tween inlineOwner = Tweens::To([] { return 0.0f; }, [p = std::move(owned)](float v) { *p = v; }, 1.0f, 1);
    // The pointer is moved in, leaving the tween as sole owner. With a copy left in the test,
    // watch could not expire on Kill.
    Tween besideOwner = Tweens::To([] { return 0.0f; }, [s = std::move(shared)](float v) { *s = v; }, 1.0f, 1);
    Frames(1);
    EXPECT_FALSE(watch.expired());
    besideOwner.Kill();
    EXPECT_TRUE(watch.expired());
    inlineOwner.SetAutoKill(true);  // left alive: the service's teardown releases it (checked by the sanitizer build)
}

}  // namespace

namespace {

// A getter that owns nothing stays behind in a killed tween's record; the next tween in
// that slot must neither read it nor miss its own. One that owns something is released
// by the kill-all even though its tween never started.
TEST_F(SafetyTest, GettersOfTweensKilledBeforeTheyStart) {
    int staleReads = 0;
    auto shared = std::make_shared<float>(3.0f);
    std::weak_ptr<float> watch = shared;
    // Counts its own calls, so a later tween that wrongly used this leftover getter would show up
    // in staleReads.
    Tweens::To([&staleReads] { return static_cast<float>(++staleReads); }, [](float) {}, 1.0f, 1);
    Tweens::To([s = std::move(shared)] { return *s; }, [](float) {}, 1.0f, 1);
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_TRUE(watch.expired());

    int calls = 0;
    float value = 2;
    Tweens::DelayedCall(0.125f, [&calls] { ++calls; });  // no getter of its own
    Tweens::NewSequence().AppendInterval(0.125f);
    Linear(value, 4, 0.25f);  // reads 2 as its start
    Frames(1);
    EXPECT_EQ(staleReads, 0);
    EXPECT_EQ(calls, 1);
    // Half of 0.25 seconds has passed, so the value is midway from 2 to 4. A start value other
    // than 2 would give a different result.
    EXPECT_FLOAT_EQ(value, 3.0f);
}

}  // namespace
