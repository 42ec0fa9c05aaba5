// Animation clips and controllers read from content files, and the lines a broken one writes.
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using AnimTest::Receiver;

namespace {

// Both keys hold the same value, so the idle pose keeps the hand at the origin while still giving
// the clip a second of time.
constexpr const char* kIdle = R"({"type": "AnimationClip", "loop": true, "tracks": [
    {"path": "Arm/Hand", "property": "Position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]})";

// Each track tests something different: rotation blends from 0 to 90 degrees, position jumps at
// 0.5 because of "Step", and the empty path scales the animated object itself from 1 to 3. The
// event shares its time with the jump.
constexpr const char* kThrow = R"({"type": "AnimationClip", "length": 1, "tracks": [
    {"path": "Arm/Hand", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [90, 0, 0]}]},
    {"path": "Arm/Hand", "property": "Position", "interpolation": "Step",
     "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 2, 0]}]},
    {"path": "", "property": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}],
  "events": [{"time": 0.5, "method": "TakeNewPaper"}]})";

// The "speed" of the Throw state is a fixed playback rate of 2 and is separate from the parameter
// named Speed. Throw can be entered from any state on the trigger, and is left without a condition
// once it has played through.
constexpr const char* kHand = R"({"type": "AnimatorController",
  "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 0.5}],
  "states": [{"name": "Idle", "clip": {"asset": "HandIdle"}},
             {"name": "Throw", "clip": {"asset": "HandThrow"}, "speed": 2}],
  "defaultState": "Idle",
  "transitions": [{"from": "*", "to": "Throw", "conditions": [{"parameter": "Attack"}]},
                  {"from": "Throw", "to": "Idle", "exitTime": 1, "duration": 0.1}]})";

class AnimContent : public ::testing::Test {
protected:
    AnimContent() {
        RegisterAnimTypes(runtime.Types());
        runtime.Types().Register<Receiver>();
        dir.Write("build.json", R"({"scenes": ["Street"]})");
        dir.Write("resources/HandIdle.json", kIdle);
        dir.Write("resources/HandThrow.json", kThrow);
        dir.Write("resources/Hand.json", kHand);
        // Both objects have an Arm with a Hand below it, because clip paths such as "Arm/Hand"
        // start from the object that carries the animating component.
        dir.Write("scenes/Street.json", R"({"objects": [
            {"name": "Body", "components": [{"type": "Animator", "controller": {"asset": "Hand"}}, {"type": "Receiver"}],
             "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]},
            {"name": "Resident", "components": [{"type": "ClipPlayer", "clips": [{"asset": "HandIdle"}, {"asset": "HandThrow"}]}],
             "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]}]})");
    }

    // Creates the library on first use and gives it to the runtime, which owns it; library_ is
    // only a borrowed pointer for later calls. Every test must go through here before it loads a
    // scene or an asset.
    ContentLibrary& Library() {
        if (!library_) {
            auto library = std::make_unique<ContentLibrary>(dir.Path(), runtime.Types());
            library_ = library.get();
            runtime.SetContent(std::move(library));
        }
        return *library_;
    }

    // Builds the path in the normalised form the error messages use, so the two can be compared as
    // text.
    std::string File(const std::string& name) const { return (dir.Path() / "resources" / (name + ".json")).lexically_normal().string(); }

    // Declared before the runtime, so it is destroyed after it and the folder outlasts the library
    // reading from it.
    TestSupport::TempDir dir;
    Runtime runtime;
    ContentLibrary* library_ = nullptr;
};

TEST_F(AnimContent, ClipsAndAControllerLoadFromContentAndPlayInAScene) {
    Library();
    ASSERT_TRUE(runtime.Scenes().LoadNow("Street"));
    Scene& scene = runtime.Scenes().Active();
    SceneObject& body = *scene.FindObject("Body");
    auto& animator = *body.GetComponent<Animator>();
    Transform& hand = body.GetTransform().Child(0).Child(0);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);

    // A frame in Idle comes first, so that the trigger is seen to cause the change of state.
    runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetTrigger("Attack");
    runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Throw");
    // 0.125 s at speed 2 is 0.25 of the one-second clip, which gives 90 * 0.25 = 22.5 degrees and
    // a scale of 1 + 2 * 0.25 = 1.5.
    runtime.Step(0.125f);  // the state runs at speed 2: a quarter through
    EXPECT_NEAR(Transform::QuatToEuler(hand.LocalRotation()).x, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(hand.LocalPosition().y, 0) << "a step key holds until its time";
    EXPECT_NEAR(body.GetTransform().LocalScale().x, 1.5f, 1e-4f) << "the root itself is animated by the empty path";
    // Adds 0.3 to reach 0.55, just past the step key and the event at 0.5. The event must have
    // fired exactly once.
    runtime.Step(0.15f);
    EXPECT_FLOAT_EQ(hand.LocalPosition().y, 2);
    EXPECT_EQ(body.GetComponent<Receiver>()->papers, 1);
    // Each step adds 0.2 of clip time, so 0.55 passes the exit time of 1 on the third step. The
    // remaining steps leave room for the 0.1 s transition to finish.
    for (int i = 0; i < 5; ++i) runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FALSE(animator.IsInTransition());

    auto& player = *scene.FindObject("Resident")->GetComponent<ClipPlayer>();
    player.Play("HandThrow", 0);
    runtime.Step(0.5f);  // a frame counts as a third of a second at most
    EXPECT_NEAR(player.Time(), 1.0 / 3.0, 1e-6);
}

struct BadFile {
    const char* what;
    // Also picks the asset type: "Bad" is loaded as a controller, anything else as a clip.
    const char* name;
    std::string text;
    const char* error;  // after "FILE: "
};

TEST_F(AnimContent, ABrokenFileIsRejectedWithOneLineNamingFileAndPath) {
    const std::string hand = kHand;
    // Swaps the first occurrence of a piece of the valid controller, so each case differs from it
    // in one place. The piece must occur in the text, otherwise std::string::replace throws
    // out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = hand;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Some edits have knock-on effects: renaming Throw to Idle also leaves transitions pointing at
    // a missing state. Still, just one error is expected, the one for the duplicate name.
    const BadFile cases[] = {
        {"a transition to an unknown state", "Bad", replaced(R"("to": "Idle")", R"("to": "Idel")"),
         R"($.transitions[1].to: expected the name of a state (one of "Idle", "Throw"))"},
        {"a transition from an unknown state", "Bad", replaced(R"("from": "Throw")", R"("from": "Trow")"),
         R"($.transitions[1].from: expected the name of a state (one of "Idle", "Throw") or "*" for any state)"},
        {"an unknown default state", "Bad", replaced(R"("defaultState": "Idle")", R"("defaultState": "Sleep")"),
         R"($.defaultState: expected the name of a state (one of "Idle", "Throw"))"},
        {"a condition on an unknown parameter", "Bad", replaced(R"({"parameter": "Attack"})", R"({"parameter": "Atack"})"),
         R"($.transitions[0].conditions[0].parameter: expected the name of a parameter (one of "Attack", "Speed"))"},
        {"a float compared without a mode", "Bad", replaced(R"({"parameter": "Attack"})", R"({"parameter": "Speed", "value": 1})"),
         R"($.transitions[0].conditions[0].mode: expected "Greater" or "Less" for a float)"},
        {"two states of one name", "Bad", replaced(R"("name": "Throw")", R"("name": "Idle")"),
         R"($.states[1].name: expected a state name not used before)"},
        {"a position key of two numbers", "BadClip",
         R"({"type": "AnimationClip", "tracks": [{"path": "", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0]}]}]})",
         "$.tracks[0].keys[1].value: expected an array of 3 numbers"},
        {"keys out of time order", "BadClip",
         R"({"type": "AnimationClip", "tracks": [{"path": "", "keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]})",
         "$.tracks[0].keys[1].time: expected keys in time order"},
        {"Euler and quaternion keys in one track", "BadClip",
         R"({"type": "AnimationClip", "tracks": [{"path": "", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0, 1]}]}]})",
         "$.tracks[0].keys[1].value: expected Euler degrees [x, y, z], like the track's other keys"},
        {"an unknown event key", "BadClip", R"({"type": "AnimationClip", "events": [{"time": 0, "function": "Hit"}]})",
         "$.events[0].function: expected one of the fields time, method"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter makes each name unique, giving Bad0, Bad1 and so on, so no case can be
        // answered by an asset or file from an earlier one.
        const std::string name = c.name + std::to_string(n++);
        dir.Write("resources/" + name + ".json", c.text);
        // A fresh capture for each case keeps errors from earlier files out of the comparison.
        LogCapture log;
        const bool controller = std::string(c.name) == "Bad";
        Object* asset = controller ? Library().FindAsset(typeid(AnimatorController), name)
                                   : Library().FindAsset(typeid(AnimationClip), name);
        EXPECT_EQ(asset, nullptr) << c.what;
        EXPECT_THAT(log.Errors(), ::testing::ElementsAre(File(name) + ": " + c.error)) << c.what;
    }
}

TEST_F(AnimContent, AControllerWithoutTheStatesKeyHasNothingToPlayAndSaysNothing) {
    dir.Write("resources/Empty.json", R"({"type": "AnimatorController"})");
    auto* controller = dynamic_cast<AnimatorController*>(Library().FindAsset(typeid(AnimatorController), "Empty"));
    ASSERT_NE(controller, nullptr);
    // -1 stands for no state at all, as 0 would be the index of the first one.
    EXPECT_EQ(controller->DefaultState(), -1);
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Test");
    auto& animator = scene.CreateObject("Body").AddComponent<Animator>();
    animator.controller = controller;
    LogCapture log;
    // Stepping with a controller that has no states must neither fail nor log an error; the
    // current state's name is simply empty.
    runtime.Step(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
