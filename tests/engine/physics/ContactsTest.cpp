// Contact hooks: collisions and triggers beginning and ending, delivered to both sides.
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;
using PhysicsTest::Recorder;
using ::testing::ElementsAre;

namespace {

class Contacts : public PhysicsFixture {
protected:
    SceneObject& Trigger(const std::string& name, glm::vec3 position, glm::vec3 size) {
        SceneObject& o = StaticBox(name, position, size);
        o.GetComponent<BoxCollider>()->SetTrigger(true);
        return o;
    }
};

TEST_F(Contacts, ACollisionBeginsOncePerPairAndReachesEveryComponentOfBothSides) {
    SceneObject& ground = Ground();
    Recorder& groundSide = ground.AddComponent<Recorder>();
    Rigidbody& crate = DynamicBox("Crate", {0, 2, 0});
    Recorder& first = crate.GetSceneObject().AddComponent<Recorder>();
    Recorder& second = crate.GetSceneObject().AddComponent<Recorder>();
    Run(3);  // lands flat: four manifold points, bounces settle
    EXPECT_THAT(first.events, ElementsAre("collision+ Ground"));
    EXPECT_THAT(second.events, ElementsAre("collision+ Ground"));
    EXPECT_THAT(groundSide.events, ElementsAre("collision+ Crate"));

    // Both sides describe the same hit from their own point of view, so normal and relative
    // velocity change sign between them. For the crate, velocity is the other side's minus its
    // own: 0 - (-6) gives about +6 upwards.
    const Collision& hit = first.collisions.front();
    EXPECT_EQ(hit.GetCollider(), ground.GetComponent<Collider>());
    EXPECT_EQ(hit.ThisCollider(), crate.GetSceneObject().GetComponent<Collider>());
    EXPECT_EQ(hit.GetRigidbody(), nullptr) << "the ground is static";
    ASSERT_FALSE(hit.Contacts().empty());
    EXPECT_NEAR(hit.Contacts().front().normal.y, 1, 1e-3f) << "points from the ground towards the crate";
    EXPECT_NEAR(hit.Contacts().front().point.y, 0, 0.05f);
    EXPECT_GT(hit.RelativeVelocity().y, 5.0f) << "the crate was falling at about 6 m/s";
    EXPECT_EQ(groundSide.collisions.front().GetRigidbody(), &crate);
    EXPECT_NEAR(groundSide.collisions.front().Contacts().front().normal.y, -1, 1e-3f);
    EXPECT_LT(groundSide.collisions.front().RelativeVelocity().y, -5.0f);
}

TEST_F(Contacts, CollisionsEndWhenThePairSeparates) {
    SceneObject& ground = Ground();
    Recorder& groundSide = ground.AddComponent<Recorder>();
    Rigidbody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    Run(0.1f);
    ASSERT_THAT(groundSide.events, ElementsAre("collision+ Crate"));
    // At 8 units/s the crate is well clear of the ground after 0.2 s. With gravity near 9.8 the
    // whole flight lasts about 1.6 s, so the 2 s run below includes the landing and a second
    // begin.
    crate.SetVelocity({0, 8, 0});
    Run(0.2f);
    EXPECT_THAT(groundSide.events, ElementsAre("collision+ Crate", "collision- Crate"));
    Run(2);
    EXPECT_THAT(groundSide.events, ElementsAre("collision+ Crate", "collision- Crate", "collision+ Crate"));
}

TEST_F(Contacts, TriggersReportOverlapsInsteadOfColliding) {
    SceneObject& gate = Trigger("Gate", {0, 5, 0}, {4, 1, 4});
    Recorder& gateSide = gate.AddComponent<Recorder>();
    Rigidbody& ball = DynamicBox("Ball", {0, 7, 0}, glm::vec3(0.5f));
    Recorder& ballSide = ball.GetSceneObject().AddComponent<Recorder>();
    // The gate spans y 4.5 to 5.5 and the ball's lower face starts at 6.75. It meets the gate
    // after about 0.5 s and is still inside at 0.6 s; a longer run would already log the end.
    Run(0.6f);  // falls into the gate
    EXPECT_THAT(gateSide.events, ElementsAre("trigger+ Ball"));
    EXPECT_THAT(ballSide.events, ElementsAre("trigger+ Gate"));
    Run(0.6f);  // and through it: a trigger does not hold it up
    EXPECT_LT(ball.GetTransform().Position().y, 4);
    EXPECT_THAT(gateSide.events, ElementsAre("trigger+ Ball", "trigger- Ball"));
    EXPECT_THAT(ballSide.events, ElementsAre("trigger+ Gate", "trigger- Gate"));
}

TEST_F(Contacts, TriggersAndCollisionsOfOneObjectAreTold) {
    Ground();
    Trigger("Zone", {0, 0.5f, 0}, {3, 1, 3});
    Rigidbody& crate = DynamicBox("Crate", {0, 3, 0});
    Recorder& side = crate.GetSceneObject().AddComponent<Recorder>();
    Run(2);
    // The zone's top is at y = 1, so the falling crate enters it before reaching the ground at 0.
    // It comes to rest inside the zone, hence no "trigger- Zone".
    EXPECT_THAT(side.events, ElementsAre("trigger+ Zone", "collision+ Ground"));
}

TEST_F(Contacts, StaticGeometryMeetsNothingStatic) {
    SceneObject& a = StaticBox("A", {0, 0, 0}, glm::vec3(1));
    // The boxes overlap by 0.8 along x and one is a trigger, but neither has a Rigidbody, so the
    // pair must stay silent.
    SceneObject& b = Trigger("B", {0.2f, 0, 0}, glm::vec3(1));
    Recorder& left = a.AddComponent<Recorder>();
    Recorder& right = b.AddComponent<Recorder>();
    Run(0.2f);
    EXPECT_TRUE(left.events.empty());
    EXPECT_TRUE(right.events.empty());
}

TEST_F(Contacts, DisablingOrDestroyingAColliderEndsItsContacts) {
    SceneObject& zone = Trigger("Zone", {0, 0, 0}, glm::vec3(10));
    Recorder& zoneSide = zone.AddComponent<Recorder>();
    Rigidbody& a = DynamicBox("A", {-2, 0, 0});
    Rigidbody& b = DynamicBox("B", {2, 0, 0});
    Rigidbody& c = DynamicBox("C", {0, 0, 3});
    // Without gravity the bodies stay where they are put, inside the 10-unit zone and apart from
    // one another, so an end can come only from the calls below.
    for (Rigidbody* body : {&a, &b, &c}) body->SetUseGravity(false);
    Run(0.1f);
    // Just the number is checked, as the order in which three simultaneous overlaps are told is
    // left open.
    ASSERT_EQ(zoneSide.events.size(), 3u);
    zoneSide.events.clear();

    a.GetSceneObject().GetComponent<Collider>()->SetEnabled(false);
    // Disabling the collider must log the end within the call itself, with no step between;
    // SetActive(false) below is held to the same. Destroy is given a step first.
    EXPECT_THAT(zoneSide.events, ElementsAre("trigger- A"));
    Destroy(b.GetSceneObject());
    runtime.Step(0.02f);
    EXPECT_THAT(zoneSide.events, ElementsAre("trigger- A", "trigger- B"));
    c.GetSceneObject().SetActive(false);
    EXPECT_THAT(zoneSide.events, ElementsAre("trigger- A", "trigger- B", "trigger- C"));
    Run(0.1f);
    // Further steps must not tell the three ends a second time.
    EXPECT_EQ(zoneSide.events.size(), 3u);
    EXPECT_EQ(World().ContactCount(), 0u);

    c.GetSceneObject().SetActive(true);
    Run(0.04f);
    EXPECT_EQ(zoneSide.events.back(), "trigger+ C");
}

TEST_F(Contacts, DestroyingObjectsInsideContactHooksIsSafe) {
    SceneObject& ground = Ground();
    Recorder& groundSide = ground.AddComponent<Recorder>();
    // The ground removes every crate that lands, at once; a second crate removes itself.
    groundSide.onCollisionBegin = [](const Collision& c) {
        // The name filter keeps the ground from also removing "Self" and "Victim", whose own hooks
        // are meant to do that.
        if (SceneObject* other = c.GetSceneObject(); other && other->Name() == "Crate") DestroyImmediate(*other);
    };
    DynamicBox("Crate", {0, 1, 0});
    Rigidbody& self = DynamicBox("Self", {3, 1, 0});
    Recorder& selfSide = self.GetSceneObject().AddComponent<Recorder>();
    selfSide.onCollisionBegin = [&selfSide](const Collision&) { DestroyImmediate(selfSide.GetSceneObject()); };
    // A trigger whose hook destroys the body that entered and itself.
    SceneObject& trap = StaticBox("Trap", {-3, 0.5f, 0}, glm::vec3(1));
    trap.GetComponent<Collider>()->SetTrigger(true);
    Recorder& trapSide = trap.AddComponent<Recorder>();
    // Pairs Destroy for the visitor with DestroyImmediate for the trap, so both ways of removal
    // run inside one hook. The trap's top is at y = 1, and the victim's lower face starts at 1.5,
    // so it meets the trap before the ground.
    trapSide.onTriggerBegin = [&trap](Collider& other) {
        Destroy(other.GetSceneObject());
        DestroyImmediate(trap);
    };
    DynamicBox("Victim", {-3, 2, 0});
    Run(1);
    // Objects are looked up by name because the references to the trap, "Self" and their recorders
    // are no longer valid here. The ground survives, so groundSide may still be read.
    EXPECT_EQ(scene.FindObject("Crate"), nullptr);
    EXPECT_EQ(scene.FindObject("Self"), nullptr);
    EXPECT_EQ(scene.FindObject("Trap"), nullptr);
    EXPECT_EQ(scene.FindObject("Victim"), nullptr);
    EXPECT_EQ(groundSide.Count("collision+ Crate"), 1);
    Run(0.5f);
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(Contacts, AHookThatThrowsIsReportedAndTheOtherSideStillHearsOfIt) {
    SceneObject& ground = Ground();
    Recorder& groundSide = ground.AddComponent<Recorder>();
    Rigidbody& crate = DynamicBox("Crate", {0, 0.6f, 0});
    Recorder& crateSide = crate.GetSceneObject().AddComponent<Recorder>();
    crateSide.onCollisionBegin = [](const Collision&) { throw Error("boom"); };
    LogCapture log;
    // The crate's lower face starts 0.1 above the ground and lands after about 0.14 s, inside this
    // run.
    Run(0.2f);
    EXPECT_EQ(groundSide.Count("collision+ Crate"), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(Contacts, LayersThatDoNotCollidePassThroughEachOther) {
    LayerTable layers;
    layers.SetName(8, "Ghost");
    // Layer 0 is where the ground and "Solid" stay, so the ghost alone loses its support. "Solid"
    // is the control: it shows that the ground still holds other bodies.
    layers.SetCollide(0, 8, false);
    physics.SetLayers(layers);
    Ground();
    Rigidbody& ghost = DynamicBox("Ghost", {0, 1, 0});
    // The layer is set after the body was created but before the first step, so the change has to
    // reach a body that already exists.
    ghost.GetSceneObject().SetLayer(8);
    Rigidbody& solid = DynamicBox("Solid", {3, 1, 0});
    Run(1);
    EXPECT_LT(ghost.GetTransform().Position().y, -1);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);
}

}  // namespace
