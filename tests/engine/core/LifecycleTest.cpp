// The component lifecycle: the order of the hooks, activation, deferred destroys and failing hooks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/Frame.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::RecordingComponent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using TestSupport::kFrame;

class Lifecycle : public ::testing::Test {
protected:
    Journal journal;  // outlives the runtime, whose shutdown still writes OnDestroyed lines
    Runtime runtime;
    // Initialised through runtime, so it has to stay declared after it.
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Test");

    // In the running scene OnCreated and OnEnabled are already written when this returns, so flags
    // and callbacks set on the result take effect from a later hook on.
    RecordingComponent& Add(SceneObject& object, const std::string& tag) {
        return object.AddComponent<RecordingComponent>(journal, tag);
    }
};

TEST_F(Lifecycle, RunningSceneRunsCreationAndEnableAtOnceAndStartBeforeFirstUpdate) {
    auto& a = Add(scene.CreateObject("A"), "A");
    a.recordFrames = true;
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnCreated", "A.OnEnabled"));
    runtime.Step(0.02f);
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnStart", "A.OnFixedUpdate", "A.OnUpdate", "A.OnLateUpdate"));
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnUpdate", "A.OnLateUpdate"));  // 1/60 s holds no full fixed step yet
}

TEST_F(Lifecycle, AssembledSceneCreatesEveryComponentBeforeAnyStarts) {
    auto staged = std::make_unique<Scene>("Staged");
    SceneObject& a = staged->CreateObject("A");
    SceneObject& b = staged->CreateObject("B");
    Add(a, "A1");
    Add(b, "B1");
    Add(a, "A2");
    EXPECT_THAT(journal.Take(), IsEmpty());  // not live: nothing runs while assembling
    // Objects go in creation order and each object's components in the order they were added, so
    // A2 comes before B1 although B1 was attached first.
    staged->GoLive();
    EXPECT_THAT(journal.Take(), ElementsAre("A1.OnCreated", "A1.OnEnabled", "A2.OnCreated", "A2.OnEnabled",
                                            "B1.OnCreated", "B1.OnEnabled"));
    staged->RunPendingStarts();
    EXPECT_THAT(journal.Take(), ElementsAre("A1.OnStart", "A2.OnStart", "B1.OnStart")) << "in the order they were enabled";
    staged->Unload();
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationAndChildrenFollowTheirParent) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent.GetTransform());
    // Switched off before the component is attached, since attaching to an active object would run
    // OnCreated and OnEnabled straight away.
    parent.SetActive(false);
    Add(child, "C");
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("C.OnCreated", "C.OnEnabled"));
    // No step has run since the activation, so OnStart is still due; toggling neither runs it nor
    // drops it.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("C.OnDisabled", "C.OnEnabled"));  // created only once
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("C.OnStart"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    auto& c = Add(scene.CreateObject("A"), "A");
    // The component was enabled when attached, hence OnEnabled before OnDisabled. Disabling it
    // before the first step holds OnStart back until it is enabled again.
    c.SetEnabled(false);
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnCreated", "A.OnEnabled", "A.OnDisabled"));
    c.SetEnabled(true);
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnEnabled", "A.OnStart"));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndEmptiesReferences) {
    SceneObject& object = scene.CreateObject("A");
    SceneObject& child = scene.CreateObject("Child", &object.GetTransform());
    Add(object, "A");
    Add(child, "C");
    runtime.Step(kFrame);
    journal.Take();
    Ref<SceneObject> ref(object), childRef(child);

    auto& killer = scene.CreateObject("Killer").AddComponent<RecordingComponent>(journal, "K");
    // Runs in the middle of the frame. Destroying the parent takes the child too, but the
    // references empty only once the step is over.
    killer.onUpdate = [&] {
        Destroy(object);
        // Still there for the rest of the frame.
        EXPECT_FALSE(ref.IsEmpty());
    };
    runtime.Step(kFrame);
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_TRUE(childRef.IsEmpty());
    const auto lines = journal.Take();
    // The whole subtree is disabled before any of it is destroyed, parent first in both rounds.
    // K.OnUpdate is missing because recordFrames is off for K, though its callback did run.
    EXPECT_THAT(lines, ElementsAre("K.OnCreated", "K.OnEnabled", "K.OnStart", "A.OnDisabled", "C.OnDisabled", "A.OnDestroyed", "C.OnDestroyed"));
    EXPECT_EQ(scene.Objects().size(), 1u);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
    SceneObject& object = scene.CreateObject("A");
    Ref<SceneObject> ref(object);
    Destroy(object, 0.5f);
    runtime.GetTime().SetTimeScale(0);
    for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
    EXPECT_FALSE(ref.IsEmpty()) << "time scale 0 holds game time";
    runtime.GetTime().SetTimeScale(1);
    // 29 frames give about 0.483 s, just short of the delay. Two more give about 0.517 s, so the
    // last check doesn't hang on rounding at 0.5 s.
    for (int i = 0; i < 29; ++i) runtime.Step(kFrame);
    EXPECT_FALSE(ref.IsEmpty());
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_TRUE(ref.IsEmpty());
}

TEST_F(Lifecycle, ImmediateDestroyOfAComponentRunsItsHooksAtOnce) {
    SceneObject& object = scene.CreateObject("A");
    auto& c = Add(object, "A");
    DestroyImmediate(c);
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnCreated", "A.OnEnabled", "A.OnDisabled", "A.OnDestroyed"));
    EXPECT_TRUE(object.Components().empty());
    runtime.Step(kFrame);  // nothing left to start or update
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(Lifecycle, ExceptionFromAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto& bad = Add(scene.CreateObject("Bad"), "Bad");
    auto& good = Add(scene.CreateObject("Good"), "Good");
    // Good still getting its update and late update shows that the exception ends the failing hook
    // call and not the pass.
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    good.recordFrames = true;
    journal.Take();
    runtime.Step(kFrame);
    EXPECT_THAT(log.Errors(), ElementsAre("RecordingComponent.OnUpdate on 'Bad' failed: boom"));
    EXPECT_THAT(journal.Take(), ElementsAre("Bad.OnStart", "Good.OnStart", "Good.OnUpdate", "Good.OnLateUpdate"));
}

// The report is written after the hook: it must not read the component the hook freed.
TEST_F(Lifecycle, AHookThatDestroysItsObjectAtOnceAndThrowsIsReportedWithoutItsName) {
    LogCapture log;
    SceneObject& doomed = scene.CreateObject("Doomed");
    auto& bad = Add(doomed, "Doomed");
    bad.onUpdate = [&doomed] {
        // The object is gone before the exception leaves the hook, so the error can't name
        // 'Doomed' and takes the other wording.
        DestroyImmediate(doomed);
        throw std::runtime_error("gone");
    };
    runtime.Step(kFrame);
    EXPECT_THAT(log.Errors(), ElementsAre("RecordingComponent.OnUpdate on an object it destroyed failed: gone"));
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    auto& spawner = Add(scene.CreateObject("Spawner"), "S");
    bool spawned = false;
    spawner.onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        Add(scene.CreateObject("New"), "N").recordFrames = true;
    };
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("S.OnCreated", "S.OnEnabled", "S.OnStart", "N.OnCreated", "N.OnEnabled"));
    // Two frames of 1/60 s add up to about 0.033 s, past one fixed step of 0.02 s, so N gets a
    // fixed update here right after its start.
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("N.OnStart", "N.OnFixedUpdate", "N.OnUpdate", "N.OnLateUpdate"));
}

// Frame passes drop a component once its class turns out not to have that hook: the
// others keep their creation order, and a component switched off and on again is not
// mistaken for one without the hook.
TEST_F(Lifecycle, FramePassesSkipClassesWithoutTheHookAndKeepTheOrder) {
    struct LateOnly : Component {
        explicit LateOnly(Journal& journal) : journal(journal) {}
        Journal& journal;
        void OnLateUpdate() override { journal.Add("L.OnLateUpdate"); }
    };
    auto& first = Add(scene.CreateObject("R1"), "R1");
    scene.CreateObject("Plain").AddComponent<Component>();
    scene.CreateObject("Late").AddComponent<LateOnly>(journal);
    auto& second = Add(scene.CreateObject("R2"), "R2");
    first.recordFrames = second.recordFrames = true;
    runtime.Step(kFrame);
    journal.Take();
    const std::vector<std::string> everyone{"R1.OnFixedUpdate", "R2.OnFixedUpdate", "R1.OnUpdate", "R2.OnUpdate",
                                            "R1.OnLateUpdate",  "L.OnLateUpdate",   "R2.OnLateUpdate"};
    for (int frame = 0; frame < 2; ++frame) {
        runtime.Step(kFrame);
        EXPECT_EQ(journal.Take(), everyone) << "frame " << frame;
    }
    first.SetEnabled(false);
    runtime.Step(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("R1.OnDisabled", "R2.OnFixedUpdate", "R2.OnUpdate", "L.OnLateUpdate", "R2.OnLateUpdate"));
    first.SetEnabled(true);
    journal.Take();
    runtime.Step(kFrame);
    EXPECT_EQ(journal.Take(), everyone);
}

TEST_F(Lifecycle, QuitTellsEveryComponentThenUnloads) {
    Add(scene.CreateObject("A"), "A");
    runtime.Step(kFrame);
    journal.Take();
    runtime.Quit();
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnApplicationQuit", "A.OnDisabled", "A.OnDestroyed"));
}

// Unloading runs each root's hooks (its subtree disabled, then destroyed) in scene order,
// and takes every object, also those a destroy hook makes, without a second round of hooks.
TEST_F(Lifecycle, UnloadRunsTheHooksRootByRootAndTakesEverything) {
    SceneObject& a = scene.CreateObject("A");
    // The child's component is attached before the parent's, so 'A' preceding 'a' below comes from
    // the hierarchy and not from the order of attaching.
    Add(scene.CreateObject("A child", &a.GetTransform()), "a");
    Add(a, "A");
    SceneObject& b = scene.CreateObject("B");
    Add(b, "B");
    Add(scene.CreateObject("C"), "C");
    runtime.Step(kFrame);
    journal.Take();
    struct Spawner : Component {
        // The scene must still accept CreateObject while it unloads. The new object has no
        // components, so the final check on Objects() covers it, not the journal.
        void OnDestroyed() override { GetSceneObject().GetScene().CreateObject("Made by a hook"); }
    };
    b.AddComponent<Spawner>();
    scene.Unload();
    EXPECT_THAT(journal.Take(), ElementsAre("A.OnDisabled", "a.OnDisabled", "A.OnDestroyed", "a.OnDestroyed",
                                            "B.OnDisabled", "B.OnDestroyed", "C.OnDisabled", "C.OnDestroyed"));
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(Lifecycle, KeptObjectsSurviveASceneReplacement) {
    SceneObject& music = scene.CreateObject("Music");
    Add(music, "M");
    SceneObject& other = scene.CreateObject("Other");
    Ref<SceneObject> musicRef(music), otherRef(other);
    // Has to come before the replacement: Other, which isn't marked, goes with the old scene.
    runtime.Scenes().KeepAcrossLoads(music);
    runtime.Scenes().ReplaceWithEmpty("Next");
    EXPECT_FALSE(musicRef.IsEmpty());
    EXPECT_TRUE(otherRef.IsEmpty());
    EXPECT_EQ(runtime.Scenes().FindObject("Music"), musicRef.Get());
}

TEST_F(Lifecycle, LookupsFollowActiveFlagsAndOrder) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& a = scene.CreateObject("A", &root.GetTransform());
    SceneObject& b = scene.CreateObject("B", &root.GetTransform());
    SceneObject& deep = scene.CreateObject("Deep", &a.GetTransform());
    auto& onB = Add(b, "b");
    auto& onDeep = Add(deep, "deep");
    // Deep sits under A, which precedes B. A breadth-first walk would meet B first, as it is one
    // level higher.
    EXPECT_EQ(root.GetComponentInChildren<RecordingComponent>(), &onDeep) << "depth first";
    EXPECT_EQ(root.GetComponentsInChildren<RecordingComponent>().size(), 2u);
    // Deep becomes inactive along with A. The parent lookup then gives null although Deep itself
    // carries a recording component.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<RecordingComponent>(), &onB);
    EXPECT_EQ(deep.GetComponentInParent<RecordingComponent>(), nullptr) << "inactive objects are skipped";
    EXPECT_THAT(runtime.Scenes().FindAll<RecordingComponent>(), ElementsAre(&onB));
    EXPECT_EQ(runtime.Scenes().FindObject("Deep"), nullptr);
    EXPECT_EQ(runtime.Scenes().FindObject("B"), &b);
}

}  // namespace
