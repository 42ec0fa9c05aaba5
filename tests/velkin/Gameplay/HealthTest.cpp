/*
 * Checks hit points and the delayed kills built on them. Most tests make a health component whose
 * events are written to one list, so that both the kind and the order of events can be compared.
 * Damage and healing change the points at once and raise events, while a dead object is removed
 * only at the end of the frame. The kill helpers in the second half go through the same damage
 * path after a delay, or remove the object directly when they find no health component. They
 * depend on the time scale, the hierarchy and the maximum at the moment the delay ends.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/velkin/Common/BehavioursFixture.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/Utilities/HealthSugar.h"

using ::testing::ElementsAre;
using Velkin::Gameplay::Health;
using Velkin::Utilities::HealthSugar;

namespace {

// Holds the list of events shared by all listeners of a test; tests clear it after their setup
// when only later events matter.
class HealthTest : public BehavioursTest::Fixture {
protected:
    // A health with the given maximum whose events are written down in order.
    Health& Make(float max, const std::string& name = "Crate") {
        Engine::SceneObject& object = Object(name, {1, 2, 3});
        Health& health = object.AddComponent<Health>();
        // The maximum is set before the listeners are added, so this first refill leaves no entry
        // in the list.
        health.SetMaxPoints(max, true);
        health.Died.Add([this] { events.push_back("Died"); });
        health.Damaged.Add([this] { events.push_back("Damaged"); });
        health.PointsChanged.Add([this, &health] { events.push_back("Points " + std::to_string(int(health.CurrentPoints()))); });
        return health;
    }
    std::vector<std::string> events;
};

// Three hits of 4 take 10 points to 6, 2 and -2. Points are not cut off at zero, and the last hit
// raises Died in place of Damaged.
TEST_F(HealthTest, DamageUntilDeathThenNothing) {
    Health& health = Make(10);
    Engine::SceneObject& attacker = Object("Paper");
    const Engine::Ref<Engine::SceneObject> self(health.GetSceneObject());
    for (int i = 0; i < 3; ++i) health.ApplyDamage(&attacker, 4);
    EXPECT_THAT(events, ElementsAre("Points 6", "Damaged", "Points 2", "Damaged", "Points -2", "Died"));
    EXPECT_EQ(health.LastAttacker(), &attacker);

    events.clear();
    health.ApplyDamage(&attacker, 4);
    EXPECT_TRUE(events.empty()) << "a dead object takes no more damage";
    EXPECT_EQ(health.CurrentPoints(), -2);
    EXPECT_FALSE(self.IsEmpty()) << "removed at the end of the frame, not at once";
    // Removal waits for the end of the frame, which is why the component could still be read
    // safely above; after this step only the reference may be asked.
    Frames(1);
    EXPECT_TRUE(self.IsEmpty());
}

// PointsChanged is raised before the attacker is stored, so the first listener call sees null and
// the second sees the first attacker. A listener that needs the current attacker has to use Died,
// where it is already set.
TEST_F(HealthTest, PointsChangedListenersSeeThePreviousAttacker) {
    Health& health = Make(10);
    Engine::SceneObject& first = Object("First");
    Engine::SceneObject& second = Object("Second");
    std::vector<Engine::SceneObject*> seen;
    health.PointsChanged.Add([&] { seen.push_back(health.LastAttacker()); });
    health.ApplyDamage(&first, 1);
    health.ApplyDamage(&second, 1);
    EXPECT_THAT(seen, ElementsAre(nullptr, &first));
}

// Arguments are checked before anything is changed or raised, so a refused call leaves points,
// maximum and event list as they were. Zero is refused like a negative number.
TEST_F(HealthTest, MisuseIsRefusedWithItsMessageAndChangesNothing) {
    Health& health = Make(10);
    events.clear();
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { health.ApplyDamage(nullptr, 0); }, "Damage points should be positive!"},
        {[&] { health.ApplyDamage(nullptr, -1); }, "Damage points should be positive!"},
        {[&] { health.Heal(0); }, "Heal points should be positive!"},
        {[&] { health.SetMaxPoints(0, true); }, "Max points should be positive!"},
        {[&] { health.SetMaxPoints(-3, false); }, "Max points should be positive!"},
    };
    for (const Case& c : cases) {
        // Each call has its own try block, so one row that fails to throw does not hide the rows
        // after it.
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Engine::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(health.CurrentPoints(), 10);
    EXPECT_EQ(health.MaxPoints(), 10);
    EXPECT_TRUE(events.empty());
}

// Starting from 7, healing by 5 would give 12 and is cut to the maximum of 10. The one event
// reports the value after the cut.
TEST_F(HealthTest, HealStopsAtTheMaximum) {
    Health& health = Make(10);
    health.ApplyDamage(nullptr, 3);
    events.clear();
    health.Heal(5);
    EXPECT_EQ(health.CurrentPoints(), 10);
    EXPECT_THAT(events, ElementsAre("Points 10"));
}

// Without a refill the current points stay at 10 and no event is raised, although the maximum has
// doubled.
TEST_F(HealthTest, RaisingTheMaximumRefillsOnlyWhenAsked) {
    Health& health = Make(10);
    events.clear();
    health.SetMaxPoints(20, false);
    EXPECT_EQ(health.CurrentPoints(), 10);
    EXPECT_TRUE(events.empty());
    health.SetMaxPoints(20, true);
    EXPECT_EQ(health.CurrentPoints(), 20);
    EXPECT_THAT(events, ElementsAre("Points 20"));
}

// In data mode the maximum comes from the shared asset each time it is read, so a value passed to
// SetMaxPoints has no effect on it, and taking the asset away makes the next read throw.
TEST_F(HealthTest, DataModeReadsTheSharedAssetAndFailsWithoutOne) {
    Velkin::HealthData data;
    data.maxPoints = 7;
    Health& health = Object("Dog").AddComponent<Health>();
    health.isHealthDataMode = true;
    health._healthData = &data;
    health.SetMaxPoints(50, true);  // refills from the asset, not from the new value
    EXPECT_EQ(health.MaxPoints(), 7);
    EXPECT_EQ(health.CurrentPoints(), 7);

    health._healthData.Reset();
    try {
        (void)health.MaxPoints();
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "Health data is not attached!");
    }
}

TEST_F(HealthTest, DataModeWithoutAssetFailsAlreadyAtCreation) {
    Engine::LogCapture log;
    // Under an inactive parent the creation hook waits, so data mode is on when it runs.
    Engine::SceneObject& parent = Object("Parent");
    parent.SetActive(false);
    Health& health = scene->CreateObject("Dog", &parent.GetTransform()).AddComponent<Health>();
    health.isHealthDataMode = true;
    // Activation runs the creation hook. Its error is written to the log and does not reach this
    // caller, so the test reads the log instead of catching.
    parent.SetActive(true);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors().front(), ::testing::HasSubstr("Health data is not attached!"));
}

TEST_F(HealthTest, EffectsAreCopiedWhereTheObjectIs) {
    // The templates live in a scene of their own, so FindObject on the street scene can find only
    // copies.
    Engine::Scene templates("Templates");
    Engine::SceneObject& hit = templates.CreateObject("Sparks");
    Engine::SceneObject& death = templates.CreateObject("Smoke");
    Health& health = Make(5);
    health.GetTransform().SetEulerAngles({0, 90, 0});
    health._hitEffect = &hit;
    health._deathEffect = &death;
    // A hit of 2 leaves 3 of 5 points: the hit effect appears and the death effect does not.
    health.ApplyDamage(nullptr, 2);
    Engine::SceneObject* sparks = scene->FindObject("Sparks");
    ASSERT_NE(sparks, nullptr);
    // The copy stands at the root of the scene, so it is not removed along with the object that
    // was hit.
    EXPECT_EQ(sparks->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(sparks->GetTransform().Position(), glm::vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(sparks->GetTransform().EulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(scene->FindObject("Smoke"), nullptr);
    // The remaining 3 points are taken exactly, which shows that zero already counts as dead.
    health.ApplyDamage(nullptr, 3);
    EXPECT_NE(scene->FindObject("Smoke"), nullptr);
}

// --- HealthSugar

TEST_F(HealthTest, KillUsesRealTimeForHitPointsAndGameTimeForPlainObjects) {
    runtime.GetTime().SetTimeScale(0.25f);  // slow motion
    Health& health = Make(10, "Resident");
    Engine::SceneObject& killer = Object("Rider");
    Engine::SceneObject& debris = Object("Debris");
    // References are needed for both objects, since each is checked after its removal.
    const Engine::Ref<Engine::SceneObject> resident(health.GetSceneObject()), plain(debris);
    Engine::SceneObject* attacker = nullptr;
    health.Died.Add([&] { attacker = health.LastAttacker(); });
    // The same delay of 2 is given to both calls. The target with hit points counts it in real
    // time, the plain object in game time, which runs at a quarter of the speed here.
    HealthSugar::Kill(&health.GetSceneObject(), &killer, 2, false);
    HealthSugar::KillSelf(&debris, 2, false);

    Seconds(1.9f);
    EXPECT_TRUE(events.empty());
    Seconds(0.2f);
    EXPECT_THAT(events, ElementsAre("Points 0", "Died")) << "two real seconds, also in slow motion";
    // The killer is handed on as the attacker of the damage, so Died listeners can tell who caused
    // the death.
    EXPECT_EQ(attacker, &killer);
    Frames(1);
    EXPECT_TRUE(resident.IsEmpty());
    EXPECT_FALSE(plain.IsEmpty()) << "half a second of game time has passed";

    Seconds(7.7f - 2.2f);  // 2 game seconds at a quarter speed take 8 real seconds
    EXPECT_FALSE(plain.IsEmpty());
    // Now about 8.1 real seconds have passed, which is a little over 2 seconds of game time.
    Seconds(0.5f);
    EXPECT_TRUE(plain.IsEmpty());
}

// The chain is Root, Body, Hand, with the only health on Body. Both kills reach it from different
// ends, and the later one raises no events because the damage meets a dead object.
TEST_F(HealthTest, KillLooksDownThenUpTheHierarchyOnlyWhenAsked) {
    Health& health = Make(10, "Body");
    Engine::SceneObject& root = Object("Root");
    health.GetTransform().SetParent(&root.GetTransform());
    Engine::SceneObject& hand = scene->CreateObject("Hand", &health.GetTransform());

    HealthSugar::KillSelf(&root, 0.5f, true);  // finds the Health below
    HealthSugar::KillSelf(&hand, 0.5f, true);  // finds the same Health above
    Seconds(0.6f);
    EXPECT_THAT(events, ElementsAre("Points 0", "Died")) << "the second kill finds it dead";

    Engine::SceneObject& other = Object("Other");
    Health& below = scene->CreateObject("Below", &other.GetTransform()).AddComponent<Health>();
    below.SetMaxPoints(3, true);
    const Engine::Ref<Engine::SceneObject> otherRef(other);
    // With the search switched off, the health on the child is not considered and the parent is
    // removed as a plain object, taking the child with it.
    HealthSugar::KillSelf(&other, 0.5f, false);  // no Health on the object itself: plain removal
    Seconds(0.6f);
    EXPECT_TRUE(otherRef.IsEmpty());
}

TEST_F(HealthTest, AKillWhoseTargetIsGoneBeforeTheDelayDoesNothing) {
    Health& health = Make(10);
    HealthSugar::KillSelf(&health.GetSceneObject(), 1, false);
    // From here on `health` refers to a destroyed component, so the test looks only at the log.
    Engine::DestroyImmediate(health.GetSceneObject());
    Engine::LogCapture log;
    Seconds(1.5f);
    EXPECT_TRUE(log.Errors().empty());
    HealthSugar::KillSelf(nullptr, 1, true);  // nothing to kill
}

// The kill deals as much damage as the maximum is when the delay ends. The maximum drops to 4
// without touching the 10 current points, so 10 - 4 leaves 6 and the victim survives with a
// Damaged event.
TEST_F(HealthTest, ALoweredMaximumCanLeaveTheVictimAlive) {
    Health& health = Make(10);
    HealthSugar::KillSelf(&health.GetSceneObject(), 1, false);
    health.SetMaxPoints(4, false);
    Seconds(1.2f);
    EXPECT_EQ(health.CurrentPoints(), 6);
    EXPECT_EQ(events.back(), "Damaged");
}

}  // namespace
