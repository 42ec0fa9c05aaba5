// The interactors: once-only object interactors and the do-action-on-enter/key/start/tap components.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "tests/velkin/Common/BehavioursFixture.h"
#include "velkin/Common/DoActionOnEnter.h"
#include "velkin/Common/DoActionOnKeyDown.h"
#include "velkin/Common/DoActionOnStart.h"
#include "velkin/Common/DoActionOnTap.h"
#include "velkin/Common/OnceMultiObjectInteractor.h"
#include "velkin/Common/OnceObjectInteractor.h"
#include "velkin/Common/SetActivityOnEnter.h"
#include "velkin/Utilities/GameplaySugar.h"

using ::testing::ElementsAre;
using Velkin::InteractionType;
using Velkin::Utilities::GameplaySugar;

namespace {

// Stand-ins for what the game's interactors look for.
class Newspaper : public Engine::Component {};
// Serves as the kind a falling paper lacks in the collision test, and as the visitor the entry
// triggers wait for.
class Rider : public Engine::Component {};

// Records the name of each object it accepts. The type and the refusal are plain fields, so a test
// can change them after the component has been added.
class Target : public Velkin::OnceObjectInteractor<Newspaper> {
public:
    // Inside the family the member function hides the enum's name: qualify it.
    Velkin::InteractionType type = Velkin::InteractionType::Both;
    std::vector<std::string> hits;
    bool refuse = false;

    Velkin::InteractionType InteractionType() const override { return type; }

protected:
    bool CanInteract(Engine::SceneObject&) override { return !refuse; }
    void OnInteract(Newspaper& paper) override { hits.push_back(paper.GetSceneObject().Name()); }
};

// Keeps two lists because being asked and being accepted differ: an object can be in seen without
// being in accepted.
class AnyGate : public Velkin::OnceMultiObjectInteractor {
public:
    std::vector<std::string> seen;
    std::vector<std::string> accepted;

protected:
    bool CanInteract(Engine::SceneObject& other) override {
        // Recorded before the answer, so refused objects are listed as well.
        seen.push_back(other.Name());
        return other.Name() != "Stone";
    }
    void OnInteract(Engine::SceneObject& other) override { accepted.push_back(other.Name()); }
};

class InteractorTest : public BehavioursTest::Fixture {
protected:
    // A falling ball carrying a newspaper (or not).
    Engine::Rigidbody& Paper(const std::string& name, glm::vec3 position, bool carries = true) {
        Engine::Rigidbody& ball = Ball(name, position);
        if (carries) ball.GetSceneObject().AddComponent<Newspaper>();
        return ball;
    }
    // Long enough for the balls here, dropped from 2.5 units or less, to reach a box at the
    // origin.
    void Fall() { Seconds(1.5f); }
};

TEST_F(InteractorTest, TriggersAndCollisionsReachItAsItsTypeSays) {
    struct Case {
        InteractionType type;
        bool trigger;
        bool reacts;
    } const cases[] = {
        {InteractionType::Trigger, true, true},    {InteractionType::Trigger, false, false},
        {InteractionType::Collision, true, false}, {InteractionType::Collision, false, true},
        {InteractionType::Both, true, true},       {InteractionType::Both, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << (c.trigger ? " trigger" : " collision"));
        // A fresh scene for each case clears away the last target and ball. The scene member has
        // to be reassigned because the helpers create their objects in it.
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
        Target& target = StaticBox("Target", {0, 0, 0}, {2, 1, 2}, c.trigger).AddComponent<Target>();
        target.type = c.type;
        Paper("Paper", {0, 2, 0});
        Fall();
        EXPECT_EQ(target.hits.size(), c.reacts ? 1u : 0u);
        EXPECT_EQ(target.IsObjectInside(), c.reacts);
    }
}

TEST_F(InteractorTest, OnlyTheFirstObjectOfTheRightKindCounts) {
    // The box spans -3 to 3, so balls dropped at -2, 0 and 2 all land on it without touching one
    // another.
    Target& target = StaticBox("Target", {0, 0, 0}, {6, 1, 2}, true).AddComponent<Target>();
    Paper("Dog", {-2, 1.2f, 0}, false);  // arrives first, carries no newspaper
    // The drop heights fix the order of arrival: 1.2, then 1.5, then 2.5.
    Paper("First", {0, 1.5f, 0});
    Paper("Second", {2, 2.5f, 0});
    Fall();
    EXPECT_THAT(target.hits, ElementsAre("First"));
}

TEST_F(InteractorTest, TwoArrivalsInOneStepReachItOnce) {
    Target& target = StaticBox("Target", {0, 0, 0}, {6, 1, 2}, true).AddComponent<Target>();
    Paper("Left", {-2, 2, 0});
    Paper("Right", {2, 2, 0});
    Fall();
    // Only the count is checked: both fall from the same height, and which of the two is reported
    // first is not part of the rule.
    EXPECT_EQ(target.hits.size(), 1u);
}

TEST_F(InteractorTest, ATriggerAndASolidShapeTouchedTogetherReactOnce) {
    // A solid box inside a larger trigger on the same object; the ball rests on the box.
    Engine::SceneObject& crate = StaticBox("Crate", {0, 0, 0}, {2, 1, 2});
    auto& zone = crate.AddComponent<Engine::BoxCollider>();
    zone.SetSize({3, 3, 3});
    zone.SetTrigger(true);
    Target& target = crate.AddComponent<Target>();
    // The ball touches both shapes from the start: its bottom is at 0.7 - 0.25 = 0.45, just under
    // the solid box's top at 0.5, and the zone reaches up to 1.5. Two reports therefore come for
    // one object, and the second must not count.
    Paper("Paper", {0, 0.7f, 0});
    Fall();
    EXPECT_EQ(target.hits.size(), 1u);
}

TEST_F(InteractorTest, AKindOnAParentOrChildOfTheTouchingObjectDoesNotCount) {
    Target& target = StaticBox("Target", {0, 0, 0}, {6, 1, 2}, true).AddComponent<Target>();
    Engine::Rigidbody& withChild = Paper("WithChild", {-2, 2, 0}, false);
    // One ball has the marker on its child, the other on its parent. Neither has it on the
    // touching object itself, which is the one place that counts.
    scene->CreateObject("Carrier", &withChild.GetTransform()).AddComponent<Newspaper>();
    Engine::SceneObject& holder = Object("Holder", {2, 2, 0});
    holder.AddComponent<Newspaper>();
    Engine::Rigidbody& held = Paper("Held", {2, 2, 0}, false);
    held.GetTransform().SetParent(&holder.GetTransform());
    Fall();
    EXPECT_TRUE(target.hits.empty());
    EXPECT_FALSE(target.IsObjectInside());
}

TEST_F(InteractorTest, ARefusalDoesNotSpendItButASpentOneStaysSpent) {
    Target& target = StaticBox("Target", {0, 0, 0}, {6, 1, 2}, true).AddComponent<Target>();
    target.refuse = true;
    Paper("Refused", {-2, 2, 0});
    Fall();
    EXPECT_FALSE(target.IsObjectInside());
    target.refuse = false;
    Paper("Taken", {0, 2, 0});
    Fall();
    // Switching the component off and on must not make it ready again, so Late goes unrecorded.
    target.SetEnabled(false);
    target.SetEnabled(true);
    Paper("Late", {2, 2, 0});
    Fall();
    EXPECT_THAT(target.hits, ElementsAre("Taken"));
}

TEST_F(InteractorTest, TheMultiObjectFormAsksAboutEveryoneUntilItAccepts) {
    AnyGate& gate = StaticBox("Gate", {0, 0, 0}, {6, 1, 2}, true).AddComponent<AnyGate>();
    Paper("Stone", {-2, 1.2f, 0}, false);
    Paper("Cat", {0, 1.5f, 0}, false);
    Paper("Dog", {2, 2.5f, 0}, false);
    Fall();
    // Stone is asked about and refused, which leaves the gate open for Cat. Accepting Cat spends
    // it, so Dog is not even asked about.
    EXPECT_THAT(gate.seen, ElementsAre("Stone", "Cat"));
    EXPECT_THAT(gate.accepted, ElementsAre("Cat"));
}

// --- type tests on collision records

class CollisionProbe : public Engine::Component {
public:
    std::vector<Engine::Collision> collisions;

protected:
    // Stores a copy, because the test reads the record long after this call has returned.
    void OnCollisionBegin(const Engine::Collision& collision) override { collisions.push_back(collision); }
};

TEST_F(InteractorTest, CollisionRecordsAreTestedOnTheOtherObject) {
    CollisionProbe& probe = StaticBox("Ground", {0, 0, 0}, {4, 1, 4}).AddComponent<CollisionProbe>();
    // The ground itself is a Rider, so a lookup that searched the receiver's side of the record
    // would wrongly find one.
    probe.GetSceneObject().AddComponent<Rider>();
    Engine::Rigidbody& paper = Paper("Paper", {0, 1.5f, 0});
    Fall();
    ASSERT_EQ(probe.collisions.size(), 1u);
    const Engine::Collision& hit = probe.collisions.front();
    EXPECT_TRUE(GameplaySugar::Is<Newspaper>(hit));
    EXPECT_FALSE(GameplaySugar::Is<Rider>(hit)) << "the receiver's own components do not count";
    EXPECT_EQ(GameplaySugar::Get<Newspaper>(hit), paper.GetSceneObject().GetComponent<Newspaper>());
    EXPECT_EQ(GameplaySugar::Get<Rider>(hit), nullptr);
    int calls = 0;
    GameplaySugar::IfCanGet<Newspaper>(hit, [&](Newspaper&) { ++calls; });
    GameplaySugar::IfCanGet<Rider>(hit, [&](Rider&) { ++calls; });
    // An empty callback must be tolerated even though the paper does carry the component.
    GameplaySugar::IfCanGet<Newspaper>(hit, {});
    EXPECT_EQ(calls, 1);

    // The stored record outlives the object it names, so lookups through it have to notice that
    // the object is gone.
    Engine::DestroyImmediate(paper.GetSceneObject());
    EXPECT_FALSE(GameplaySugar::Is<Newspaper>(hit)) << "a destroyed party carries nothing";
    EXPECT_EQ(GameplaySugar::Get<Newspaper>(hit), nullptr);
}

// --- stand-alone triggers

class Door : public Engine::Component {
public:
    int opened = 0;
    void Open() { ++opened; }
    // Publishes the method under its name. Events refer to methods by string, so Open can be found
    // this way and Slam, used below, cannot.
    static void Describe(Engine::TypeBuilder& type) { type.Method("Open", &Door::Open); }
};

class ActionTriggerTest : public BehavioursTest::Fixture {
protected:
    // The door member is already built when this body runs. The registration is needed by the time
    // an event looks up the method or content names the type.
    ActionTriggerTest() { runtime.Types().Register<Door>(); }
    Door& door = Object("Door").AddComponent<Door>();
    int codeCalls = 0;

    // Hooks up both routes, a named method on the door and a code handler, so a test can check
    // that each trigger reaches the two of them.
    void Wire(Velkin::Common::ActionEvent& action) {
        action.targets.push_back({&door, "Open"});
        action.handlers.Add([this] { ++codeCalls; });
    }
};

TEST_F(ActionTriggerTest, AnEventCallsItsListedTargetsThenItsCodeHandlers) {
    Velkin::Common::ActionEvent action;
    std::vector<std::string> order;
    Door& other = Object("Other").AddComponent<Door>();
    action.targets.push_back({&door, "Open"});
    action.targets.push_back({&other, "Open"});
    // The handler runs again after the other door is destroyed. The reference then gives null and
    // the handler adds nothing, where a plain reference would be left dangling.
    const Engine::Ref<Door> otherRef(other);
    action.handlers.Add([&] {
        if (Door* o = otherRef.Get()) order.push_back("code " + std::to_string(door.opened + o->opened));
    });
    action.Invoke();
    // Both doors had been opened when the handler ran, 1 + 1 = 2, so targets go first. Handlers
    // running first would have written "code 0".
    EXPECT_THAT(order, ElementsAre("code 2"));

    Engine::DestroyImmediate(other.GetSceneObject());
    Engine::LogCapture log;
    action.targets.push_back({&door, "Slam"});
    action.Invoke();  // the destroyed target is skipped, the unknown method reported
    // One call from each Invoke: the dead target and the unknown method do not keep the live door
    // from being called.
    EXPECT_EQ(door.opened, 2);
    EXPECT_THAT(log.Errors(), ElementsAre("'Door' has no method 'Slam' to call"));
    Velkin::Common::ActionEvent().Invoke();  // an empty event does nothing
}

TEST_F(ActionTriggerTest, KeyDownRunsTheActionOncePerPress) {
    auto& trigger = Object("Trigger").AddComponent<Velkin::Common::DoActionOnKeyDown>();
    trigger.keyCode = Engine::Key::Space;
    Wire(trigger.action);
    PressSpaceOn(3);
    PressSpaceOn(10);
    Frames(15);
    EXPECT_EQ(door.opened, 2) << "held frames do not count";
    EXPECT_EQ(codeCalls, 2);
}

TEST_F(ActionTriggerTest, TapsRunTheActionOncePerBeginningTouch) {
    auto& trigger = Object("Trigger").AddComponent<Velkin::Common::DoActionOnTap>();
    Wire(trigger.action);
    using Type = Engine::InputEvent::Type;
    // The two touches that begin on this frame are the two runs expected. The move, the releases
    // and the mouse click after them must add none.
    Input().Queue(2, {Type::TouchDown, Engine::Key::Unknown, {10, 10}, 0});
    Input().Queue(2, {Type::TouchDown, Engine::Key::Unknown, {50, 10}, 1});  // two fingers at once
    Input().Queue(4, {Type::TouchMove, Engine::Key::Unknown, {20, 10}, 0});
    Input().Queue(6, {Type::TouchUp, Engine::Key::Unknown, {20, 10}, 0});
    Input().Queue(6, {Type::TouchUp, Engine::Key::Unknown, {50, 10}, 1});
    Input().Queue(8, {Type::PointerDown, Engine::Key::Unknown, {10, 10}, 0});  // a mouse click
    Input().Queue(9, {Type::PointerUp, Engine::Key::Unknown, {10, 10}, 0});
    Frames(12);
    EXPECT_EQ(door.opened, 2);
}

TEST_F(ActionTriggerTest, StartRunsTheActionAfterARandomWaitInGameTime) {
    runtime.GetTime().SetTimeScale(0.5f);
    auto& fixed = Object("Fixed").AddComponent<Velkin::Common::DoActionOnStart>();
    // Equal bounds take the chance out of the wait, so its end can be pinned down.
    fixed.delay = {2, 2};
    Wire(fixed.action);
    Seconds(3.9f);  // 1.95 game seconds
    EXPECT_EQ(door.opened, 0);
    // 4.1 real seconds at half speed are 2.05 game seconds, just past the wait of 2.
    Seconds(0.2f);
    EXPECT_EQ(door.opened, 1);
    Seconds(10);
    EXPECT_EQ(door.opened, 1) << "once per start";

    // Each component draws its own wait in [1, 3].
    runtime.GetTime().SetTimeScale(1);
    std::vector<float> fired;
    const float start = GameTime();
    for (int i = 0; i < 20; ++i) {
        auto& random = Object("Random").AddComponent<Velkin::Common::DoActionOnStart>();
        random.delay = {1, 3};
        // Captures the local list and start time by reference; the handlers fire during the
        // Seconds call below, while both are still in scope.
        random.action.handlers.Add([&] { fired.push_back(GameTime() - start); });
    }
    Seconds(3.2f);
    // Stops here if any timer failed to fire, since the spread below dereferences the largest and
    // smallest entries.
    ASSERT_EQ(fired.size(), 20u);
    for (float t : fired) {
        // The margins allow for timers being checked once a frame rather than at the exact moment.
        EXPECT_GE(t, 1.0f - 0.03f);
        EXPECT_LE(t, 3.0f + 0.05f);
    }
    // A wait shared by all twenty would give a spread of about zero. Separate draws over a range 2
    // seconds wide will practically always differ by more than 0.2.
    EXPECT_GT(*std::max_element(fired.begin(), fired.end()) - *std::min_element(fired.begin(), fired.end()), 0.2f);
}

TEST_F(ActionTriggerTest, ContentWiresTheEventByIdAndMethodName) {
    // The target "door/Door" joins an object's id and a component's type name, so it resolves only
    // with Door registered.
    UseContent({{"scenes/Street.json", R"({"objects": [
        {"name": "Door", "id": "door", "components": [{"type": "Door"}]},
        {"name": "Switch", "components": [{"type": "DoActionOnKeyDown", "keyCode": "e",
            "action": {"targets": [{"target": "door/Door", "method": "Open"}]}}]}]})"}},
               {"Street"});
    ASSERT_TRUE(runtime.Scenes().LoadNow("Street"));
    Input().Queue(3, {Engine::InputEvent::Type::KeyDown, Engine::Key::E});
    Frames(5);
    // Looks up the door in the loaded scene; the fixture's own door member is a different object
    // that nothing here is wired to.
    EXPECT_EQ(runtime.Scenes().Active().FindObject("Door")->GetComponent<Door>()->opened, 1);
}

}  // namespace

namespace {

// --- rider-entry triggers, with a stand-in rider

class EntryTest : public BehavioursTest::Fixture {
protected:
    Engine::SceneObject& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Engine::Rigidbody& rider = Ball("Rider", {0, 5, 0});

    EntryTest() {
        rider.GetSceneObject().AddComponent<Rider>();
        // Without gravity the body stays where it is put, so it is inside or outside the zone only
        // as Enter decides.
        rider.SetUseGravity(false);
    }
    // Passes through the zone and back out, `times` times.
    void Enter(int times) {
        for (int i = 0; i < times; ++i) {
            // Each position is held for a tenth of a second, about six frames, so that physics
            // notices both the arrival and the departure. Without the time outside, the next pass
            // would not be a new entry.
            rider.GetTransform().SetPosition({0, 0, 0});
            Seconds(0.1f);
            rider.GetTransform().SetPosition({0, 5, 0});
            Seconds(0.1f);
        }
    }
};

TEST_F(EntryTest, TheActionRunsOnceOrOnEveryEntry) {
    for (bool once : {true, false}) {
        SCOPED_TRACE(once);
        auto& trigger = zone.AddComponent<Velkin::DoActionOnEnter<Rider>>();
        trigger._once = once;
        int calls = 0;
        trigger._action.handlers.Add([&] { ++calls; });
        Enter(3);
        EXPECT_EQ(calls, once ? 1 : 3);
        EXPECT_EQ(trigger.PlayerEntersCount(), once ? 1 : 3);
        // The handler holds a reference to this round's counter, so the trigger has to go before
        // the counter does. It also keeps the first trigger from reacting in the second round.
        Engine::DestroyImmediate(trigger);
    }
}

TEST_F(EntryTest, OthersDoNotCount) {
    auto& trigger = zone.AddComponent<Velkin::DoActionOnEnter<Rider>>();
    int calls = 0;
    trigger._action.handlers.Add([&] { ++calls; });
    // Starts outside, since the zone reaches only to 1, and is then moved in. It makes a real
    // entry and lacks nothing but the Rider component.
    Engine::Rigidbody& dog = Ball("Dog", {3, 0, 0});
    dog.SetUseGravity(false);
    dog.GetTransform().SetPosition({0, 0, 0});
    Seconds(0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(trigger.PlayerEntersCount(), 0);
}

TEST_F(EntryTest, ActivityIsSetOnEveryEntryAndAMissingTargetIsReported) {
    auto& setter = zone.AddComponent<Velkin::SetActivityOnEnter<Rider>>();
    Engine::SceneObject& gate = Object("Gate");
    setter._target = &gate;
    setter._activityStateOnPlayerEnter = false;
    Enter(1);
    EXPECT_FALSE(gate.ActiveSelf());
    // Switched back on by hand, so the second entry has something to change and shows that it
    // acted again.
    gate.SetActive(true);
    Enter(1);
    EXPECT_FALSE(gate.ActiveSelf()) << "no once-only guard";

    // With the target cleared, one entry must give one error line and nothing worse.
    setter._target.Reset();
    Engine::LogCapture log;
    Enter(1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
