/*
 * Drives an Animator through a small state controller and checks states, hand positions, event
 * counts and logged errors after exact time steps. The fixture owns the clips and the controller;
 * a test usually adds transitions, calls Make, sets parameters and steps the runtime. Two timing
 * rules explain the numbers: a state entered by Play advances on the very next step, whereas the
 * step that takes a transition leaves the new state at time 0. Throw moves the hand 10 units in a
 * second, so an x of 3 means 0.3 s into it.
 */
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace Engine;
using AnimTest::AnimFixture;
using AnimTest::Receiver;

namespace {

// The throwing hand: Idle holds the hand at x = 0, Throw moves it to 10 over one second
// and hands out a new paper halfway, then goes back to Idle.
class AnimatorFixture : public AnimFixture {
protected:
    // Idle is added first, and it is the state the tests find the animator in when nothing has
    // been played. "Run" names both a Bool parameter and a state; conditions look up the first,
    // transitions and Play the second.
    AnimatorFixture() {
        idle->loop = true;
        throwClip->events = {{0.5f, "TakeNewPaper"}};
        controller.AddParameter({"Attack", ParameterType::Trigger})
            .AddParameter({"Run", ParameterType::Bool})
            .AddParameter({"Speed", ParameterType::Float})
            .AddParameter({"Lane", ParameterType::Int, false, 0, 1})
            .AddState({"Idle", idle.get(), 1, StateLoop::Clip})
            .AddState({"Throw", throwClip.get(), 1, StateLoop::Clip})
            .AddState({"Run", run.get(), 1, StateLoop::Loop});
    }

    // Transitions added before this call are covered by Validate. The animator points at the
    // fixture's controller, so later changes to it reach the running animator.
    Animator& Make() {
        controller.Validate();
        auto& animator = body.AddComponent<Animator>();
        animator.controller = &controller;
        return animator;
    }

    // With the defaults the change is immediate, and the negative exit time sets no wait: a
    // transition without conditions is then taken on the next step. An exit time of 0 or more is
    // in normalised time, so 0.75 means three quarters of a pass.
    static AnimatorTransition To(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                                 float duration = 0, float exitTime = -1) {
        AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions = std::move(conditions);
        t.duration = duration;
        t.exitTime = exitTime;
        return t;
    }
    static AnimatorCondition Trigger(std::string name) { return {std::move(name)}; }
    // The value kind follows from the number itself: 1 survives the round trip through int and
    // becomes Integer, 0.5 truncates to 0 and becomes Number. The value must fit an int for the
    // cast to be defined.
    static AnimatorCondition Compare(std::string name, ConditionMode mode, double value) {
        const bool whole = static_cast<double>(static_cast<int>(value)) == value;
        return {std::move(name), mode, whole ? AnimatorCondition::ValueKind::Integer : AnimatorCondition::ValueKind::Number,
                false, value};
    }
    static AnimatorCondition Flag(std::string name, bool value) {
        return {std::move(name), ConditionMode::Equals, AnimatorCondition::ValueKind::Bool, value, 0};
    }

    std::unique_ptr<AnimationClip> idle = MoveX("Idle", "Arm/Hand", {{0, 0}, {1, 0}});
    std::unique_ptr<AnimationClip> throwClip = MoveX("Throw", "Arm/Hand", {{0, 0}, {1, 10}});
    std::unique_ptr<AnimationClip> run = MoveX("Run", "Arm/Hand", {{0, -4}, {1, -4}});
    AnimatorController controller;
    Receiver& receiver = body.AddComponent<Receiver>();
};

TEST_F(AnimatorFixture, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    controller.AddTransition(To("Idle", "Throw", {Trigger("Attack")}));
    controller.AddTransition(To("Throw", "Idle", {}, 0, 1.0f));
    Animator& animator = Make();
    Run(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("Attack");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Throw");
    EXPECT_FALSE(animator.IsTriggerSet("Attack")) << "the transition used it up";
    Run(5);
    EXPECT_NEAR(HandX(), 5, 1e-3f);
    Run(6);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "back after its exit time, not thrown again";
    EXPECT_EQ(receiver.papers, 1);
}

// The one transition that wants Attack starts in Run, a state never entered here, so nothing can
// use the trigger up and it has to outlast the steps.
TEST_F(AnimatorFixture, ATriggerNoTransitionUsesStaysSetAndResetClearsIt) {
    controller.AddTransition(To("Run", "Throw", {Trigger("Attack")}));
    Animator& animator = Make();
    animator.SetTrigger("Attack");
    Run(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    animator.ResetTrigger("Attack");
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
}

TEST_F(AnimatorFixture, ConditionsOnBoolsFloatsAndIntsDecideTogether) {
    controller.AddTransition(To("Idle", "Run", {Flag("Run", true), Compare("Speed", ConditionMode::Greater, 0.5)}));
    controller.AddTransition(To("Run", "Idle", {Compare("Speed", ConditionMode::Less, 0.1)}));
    controller.AddTransition(To("*", "Throw", {Compare("Lane", ConditionMode::NotEquals, 1)}));
    Animator& animator = Make();
    struct Step {
        const char* what;
        bool run;
        float speed;
        int lane;
        const char* state;
    };
    // The rows build on each other, each starting in the state the row before left. Lane stays at
    // 1 for four rows to keep the any-state transition quiet; 3 then satisfies it from Idle.
    const Step steps[] = {
        {"bool alone is not enough", true, 0.2f, 1, "Idle"},
        {"float alone is not enough", false, 0.9f, 1, "Idle"},
        {"both hold", true, 0.9f, 1, "Run"},
        {"the float going down again", true, 0.05f, 1, "Idle"},
        {"an int from any state", true, 0.05f, 3, "Throw"},
        {"any state does not restart its own target", true, 0.05f, 3, "Throw"},
    };
    for (const auto& s : steps) {
        animator.SetBool("Run", s.run);
        animator.SetFloat("Speed", s.speed);
        animator.SetInteger("Lane", s.lane);
        runtime.Step(0.05f);
        EXPECT_EQ(animator.CurrentStateName(), s.state) << s.what;
    }
    EXPECT_TRUE(animator.GetBool("Run"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.05f);
    EXPECT_EQ(animator.GetInteger("Lane"), 3);
    EXPECT_LT(animator.NormalizedTime(), 0.2) << "Throw was entered once, not every frame";
}

// Throw is at 0.7 after seven steps, still short of 0.75, and at 0.8 after the eighth, which
// leaves.
TEST_F(AnimatorFixture, ExitTimeWaitsForTheNormalisedTimeAndInALoopForEachPass) {
    controller.AddTransition(To("Throw", "Idle", {}, 0, 0.75f));
    controller.AddTransition(To("Run", "Throw", {Flag("Run", true)}, 0, 0.5f));
    Animator& animator = Make();
    animator.Play("Throw");
    Run(7);
    EXPECT_EQ(animator.CurrentStateName(), "Throw");
    runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    // A looping state leaves only as it passes its exit time, not whenever the
    // condition comes true afterwards.
    animator.Play("Run");
    // Run is at 0.6 when the bool is set and at 0.9 three steps later, so its exit time of 0.5
    // does not come round again until 1.5. Seven more steps reach 1.6 and cross it.
    Run(6);
    animator.SetBool("Run", true);
    Run(3);
    EXPECT_EQ(animator.CurrentStateName(), "Run") << "0.9 of the pass: past 0.5 before the bool was set";
    Run(7);
    EXPECT_EQ(animator.CurrentStateName(), "Throw");
}

// The step that starts the fade gives the new clip weight 0. After that the weight is elapsed time
// over 0.4: 0.2 s gives 0.5 and x = -2, 0.3 s gives 0.75 and x = -3, and 0.45 s is past the end,
// so Run alone remains at -4. The current state is already Run from the first step of the fade.
TEST_F(AnimatorFixture, ACrossFadeBlendsTheTwoClipsOverItsDuration) {
    controller.AddTransition(To("Idle", "Run", {Flag("Run", true)}, 0.4f));
    // Neither clip has a rotation track, so this value must come through the blend untouched.
    hand.GetTransform().SetLocalRotation(Transform::EulerToQuat({0, 30, 0}));
    Animator& animator = Make();
    Run(2);
    animator.SetBool("Run", true);
    runtime.Step(0.1f);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_NEAR(HandX(), 0, 1e-4f) << "the fade starts where the old clip stands";
    runtime.Step(0.2f);
    EXPECT_NEAR(HandX(), -2, 1e-3f) << "halfway, the average of 0 and -4";
    runtime.Step(0.1f);
    EXPECT_NEAR(HandX(), -3, 1e-3f);
    runtime.Step(0.15f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(HandX(), -4, 1e-4f);
    EXPECT_NEAR(Transform::QuatToEuler(hand.GetTransform().LocalRotation()).y, 30, 1e-3f)
        << "a property no clip keys is left alone";
}

// The second fade has to start from the mixed pose on screen. If it started from Run's own -4, the
// last check would see (-4 + 1) / 2 = -1.5 instead of -1, and the hand would jump when the trigger
// fires.
TEST_F(AnimatorFixture, AFadeInterruptedByAnotherGoesOnFromThePoseShown) {
    controller.AddTransition(To("Idle", "Run", {Flag("Run", true)}, 0.4f));
    controller.AddTransition(To("Run", "Throw", {Trigger("Attack")}, 0.2f));
    Animator& animator = Make();
    animator.SetBool("Run", true);
    runtime.Step(0.1f);  // the fade to Run begins
    runtime.Step(0.2f);  // halfway: x = -2
    animator.SetTrigger("Attack");
    runtime.Step(0.1f);
    // Run's fade reached 3/4 (-3) as Throw's began; Throw starts at 0, so nothing moves yet.
    EXPECT_NEAR(HandX(), -3, 1e-3f);
    runtime.Step(0.1f);
    // Halfway from the frozen -3 to Throw at 0.1 s (x = 1).
    EXPECT_NEAR(HandX(), (-3 + 1) / 2.0f, 1e-3f);
    EXPECT_EQ(animator.CurrentStateName(), "Throw");
}

// An event fires when a step's stretch of time passes or lands on it, not when a frame happens to
// sit exactly there.
TEST_F(AnimatorFixture, AClipEventCallsItsMemberOncePerPassEvenWhenAStepJumpsOverIt) {
    controller.AddTransition(To("Idle", "Throw", {Trigger("Attack")}));
    Animator& animator = Make();
    animator.SetTrigger("Attack");
    runtime.Step(0.1f);                       // into Throw
    for (int i = 0; i < 4; ++i) runtime.Step(0.1f);
    EXPECT_EQ(receiver.papers, 0);
    runtime.Step(0.1f);                       // 0.5: the event
    EXPECT_EQ(receiver.papers, 1);
    Run(10);
    EXPECT_EQ(receiver.papers, 1) << "a clip that has ended calls nothing more";

    // One long frame leaps over the event: it still fires, once.
    animator.Play("Throw");
    // Play restarts Throw although it is already the current, finished state. The steps run 0 to
    // 0.3 and 0.3 to 0.6, and the second one contains 0.5.
    runtime.Step(0.3f);
    runtime.Step(0.3f);
    EXPECT_EQ(receiver.papers, 2);
}

TEST_F(AnimatorFixture, ALoopingClipCallsItsEventOnEveryLoopAndShortLoopsInOneFrameCountEachPass) {
    throwClip->length = 0.1f;
    throwClip->events = {{0.05f, "TakeNewPaper"}};
    controller.AddState({"Spin", throwClip.get(), 1, StateLoop::Loop});
    Animator& animator = Make();
    animator.Play("Spin");
    runtime.Step(0.1f);
    EXPECT_EQ(receiver.papers, 1);
    runtime.Step(0.3f);
    EXPECT_EQ(receiver.papers, 4) << "three passes in one frame";
}

TEST_F(AnimatorFixture, TimeScaleZeroFreezesTheAnimator) {
    controller.AddTransition(To("Idle", "Throw", {Trigger("Attack")}));
    Animator& animator = Make();
    animator.Play("Throw");
    Run(3);
    const float x = HandX();
    runtime.GetTime().SetTimeScale(0);
    animator.SetTrigger("Attack");
    Run(10);
    EXPECT_FLOAT_EQ(HandX(), x);
    EXPECT_NEAR(animator.NormalizedTime(), 0.3, 1e-6);
    // At half speed a step of 0.2 is 0.1 s of game time, which moves the hand by 1. Real time
    // would move it by 2.
    runtime.GetTime().SetTimeScale(0.5f);
    runtime.Step(0.2f);
    EXPECT_NEAR(HandX(), x + 1, 1e-3f) << "game time, not real time";
}

// Repeating a mistake must not flood the log, so the second "Atack" adds nothing. Lines come in
// the order of the calls, a getter with an unknown name also reports and returns false, and the
// failed Play leaves Idle running.
TEST_F(AnimatorFixture, UnknownNamesWriteOneErrorLineNamingThemAndChangeNothing) {
    Animator& animator = Make();
    LogCapture log;
    animator.SetTrigger("Atack");
    animator.SetTrigger("Atack");
    animator.SetFloat("Run", 1);
    animator.Play("Jump");
    EXPECT_FALSE(animator.GetBool("Nope"));
    Run(2);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre("Animator on 'Body': there is no parameter 'Atack'.",
                                                     "Animator on 'Body': the parameter 'Run' is a Bool, not a Float.",
                                                     "Animator on 'Body': there is no state 'Jump'.",
                                                     "Animator on 'Body': there is no parameter 'Nope'."));
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorFixture, APathThatNamesNoObjectWritesOneLineAndItsTracksAreSkipped) {
    auto broken = MoveX("Broken", "Arm/Hnd", {{0, 5}, {1, 5}});
    // The track is copied out of the temporary clip before that clip is destroyed. Its single key
    // holds the arm at 7 for any time.
    broken->tracks.push_back(MoveX("", "Arm", {{0, 7}})->tracks.front());
    controller.AddState({"Broken", broken.get(), 1, StateLoop::Loop});
    Animator& animator = Make();
    LogCapture log;
    animator.Play("Broken");
    // Three steps with the bad path still have to give one error line, not one per frame.
    Run(3);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre("Animator on 'Body': the clip 'Broken' animates 'Arm/Hnd', which is "
                                                     "not an object below 'Body'; its tracks are skipped."));
    EXPECT_FLOAT_EQ(arm.GetTransform().LocalPosition().x, 7) << "the clip's other tracks still play";
}

// Receiver and Grumpy both answer TakeNewPaper on the same object. The exception must be contained
// per receiver: the event still reaches the other one, and the clip still plays to its end at x =
// 10.
TEST_F(AnimatorFixture, AThrowingReceiverIsLoggedAndTheAnimatorGoesOn) {
    class Grumpy : public Component {
    public:
        static void Describe(TypeBuilder& type) { type.Method("TakeNewPaper", &Grumpy::Throw); }
        void Throw() { throw Error("no paper left"); }
    };
    runtime.Types().Register<Grumpy>();
    body.AddComponent<Grumpy>();
    Animator& animator = Make();
    LogCapture log;
    animator.Play("Throw");
    Run(12);
    EXPECT_EQ(receiver.papers, 1) << "the other receiver still gets it";
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("no paper left"));
    EXPECT_NEAR(HandX(), 10, 1e-4f);
}

// Two events share the time 0.5, and the first one destroys the object that holds the animator and
// both receivers while the animator is still handing events out. It must then stop without
// touching itself or delivering HitPlayer.
TEST_F(AnimatorFixture, AReceiverThatDestroysTheAnimatedObjectStopsTheRestSafely) {
    class Wrecker : public Component {
    public:
        static void Describe(TypeBuilder& type) { type.Method("TakeNewPaper", &Wrecker::Wreck); }
        void Wreck() { DestroyImmediate(GetSceneObject()); }
    };
    runtime.Types().Register<Wrecker>();
    throwClip->events.push_back({0.5f, "HitPlayer"});
    Animator& animator = body.AddComponent<Animator>();
    body.AddComponent<Wrecker>();
    animator.controller = &controller;
    animator.Play("Throw");
    // The fifth step destroys the body; the remaining three check that the runtime goes on without
    // it. From then on body, animator and receiver must not be used, so the check asks the scene.
    Run(8);
    EXPECT_EQ(scene.FindObject("Body"), nullptr);
}

}  // namespace

namespace {

// Disabling pauses the clock as well as the writes. Throw stops at 0.3, so the first step after
// enabling gives 0.4 and x = 4; a clock that had kept running would be at 0.9.
TEST_F(AnimatorFixture, ADisabledAnimatorLeavesTheTransformsAloneAndGoesOnWhereItWasWhenEnabledAgain) {
    Animator& animator = Make();
    animator.Play("Throw");
    Run(3);
    animator.SetEnabled(false);
    hand.GetTransform().SetLocalPosition({-1, 0, 0});
    Run(5);
    EXPECT_FLOAT_EQ(HandX(), -1);
    animator.SetEnabled(true);
    runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Throw");
    EXPECT_NEAR(HandX(), 4, 1e-3f);
}

// The controller changes after the animator has already stepped, so transitions cached at the
// start would miss this one. It has no conditions and no exit time, hence the next step takes it.
TEST_F(AnimatorFixture, ATransitionAddedAfterTheAnimatorStartedIsTaken) {
    Animator& animator = Make();
    Run(2);
    controller.AddTransition(To("Idle", "Run", {}));
    runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

}  // namespace
