/*
 * Moves a unit between its two physical states, animated and ragdoll, and checks them body by
 * body. Tests build a character, step once so that the unit can gather its colliders and bodies,
 * and then cause a death, a direct switch or a punch. The two Expect helpers define what each
 * state means, and a test calls them after a switch to see that no part was left behind.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "tests/velkin/Gameplay/UnitsFixture.h"

namespace VelkinTest {
namespace {

using Velkin::Unit;

class Units : public UnitsFixture {
protected:
    // Alive means the animator and main collider are on, the bodies are kinematic and the limb
    // colliders are off. The main collider and root body are optional, and a null one is skipped.
    static void ExpectAlive(const Character& c) {
        EXPECT_TRUE(c.animator->Enabled());
        if (c.main) {
            EXPECT_TRUE(c.main->Enabled());
        }
        if (c.rootBody) {
            EXPECT_TRUE(c.rootBody->IsKinematic());
        }
        for (auto* body : c.limbs) EXPECT_TRUE(body->IsKinematic()) << body->GetSceneObject().Name();
        for (auto* collider : c.limbColliders) EXPECT_FALSE(collider->Enabled()) << collider->GetSceneObject().Name();
    }
    // The exact opposite of ExpectAlive on each point, so a switch that stops halfway satisfies
    // neither helper.
    static void ExpectRagdoll(const Character& c) {
        EXPECT_FALSE(c.animator->Enabled());
        if (c.main) {
            EXPECT_FALSE(c.main->Enabled());
        }
        if (c.rootBody) {
            EXPECT_FALSE(c.rootBody->IsKinematic());
        }
        for (auto* body : c.limbs) EXPECT_FALSE(body->IsKinematic()) << body->GetSceneObject().Name();
        for (auto* collider : c.limbColliders) EXPECT_TRUE(collider->Enabled()) << collider->GetSceneObject().Name();
    }
};

TEST_F(Units, AtStartTheRagdollIsPassiveAndOnlyTheMainColliderIsOn) {
    Character c = MakeCharacter("Resident", {0, 0, 0}, /*rootCollider=*/true, /*rootBody=*/true);
    Unit& unit = UnitOf(c);
    runtime.Step(0.02f);

    EXPECT_EQ(unit.MainCollider(), c.main);
    // Two limbs and the root make three, both here and for the bodies below, and the root's own
    // must come first in each list.
    ASSERT_EQ(unit.Colliders().size(), 3u) << "the main collider is collected with the limbs";
    EXPECT_EQ(unit.Colliders().front(), c.main);
    ASSERT_EQ(unit.RagdollRigids().size(), 3u) << "the body on the unit's own object counts";
    EXPECT_EQ(unit.RagdollRigids().front(), c.rootBody);
    EXPECT_FALSE(unit.IsDead());
    ExpectAlive(c);
}

TEST_F(Units, WhileAliveTheBodiesFollowTheAnimationNotGravity) {
    Character c = MakeCharacter("Resident", {0, 0, 0});
    Seconds(0.5f);
    // Under ordinary gravity half a second of free fall is about 1.2 units (0.5 * 9.81 * 0.25), so
    // limbs still at 1 and 1.5 show that they are not falling.
    EXPECT_NEAR(c.limbs[0]->GetTransform().Position().y, 1, 1e-4f);
    EXPECT_NEAR(c.limbs[1]->GetTransform().Position().y, 1.5f, 1e-4f);
}

TEST_F(Units, DeathHandsTheLimbsToPhysicsAndRaisesOnDieEveryTime) {
    Character c = MakeCharacter("Resident", {0, 0, 0}, true, true);
    Unit& unit = UnitOf(c);
    runtime.Step(0.02f);
    int died = 0;
    bool deadWhenRaised = false;
    // The state is recorded inside the listener, because a check after Death returns could not
    // tell whether the event came before or after the switch to ragdoll.
    unit.OnDie.Add([&] {
        ++died;
        deadWhenRaised = unit.IsDead() && !c.animator->Enabled();
    });

    unit.Death();
    EXPECT_TRUE(unit.IsDead());
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(deadWhenRaised) << "listeners meet a unit that is already a ragdoll";
    ExpectRagdoll(c);

    Seconds(0.5f);
    EXPECT_LT(c.limbs[0]->GetTransform().Position().y, 0.5f) << "the ragdoll falls";

    // Not guarded: a second death repeats its steps.
    unit.Death();
    EXPECT_EQ(died, 2);
    ExpectRagdoll(c);
}

TEST_F(Units, WithoutARootColliderTheLimbsStillSwitch) {
    Character c = MakeCharacter("Dog", {0, 0, 0}, /*rootCollider=*/false);
    Unit& unit = UnitOf(c);
    runtime.Step(0.02f);
    EXPECT_EQ(unit.MainCollider(), nullptr);
    EXPECT_EQ(unit.Colliders().size(), 2u);
    ExpectAlive(c);

    // Switches directly, without Death, and then back again, so the return to the animated state
    // is checked too.
    unit.EnableRagroll();
    ExpectRagdoll(c);
    EXPECT_FALSE(unit.IsDead()) << "only Death marks the unit";
    unit.DisableRagroll();
    ExpectAlive(c);
}

TEST_F(Units, PunchAfterDeathThrowsTheLimbsAwayAndUpwards) {
    Character c = MakeCharacter("Resident", {0, 0, 0});
    Unit& unit = UnitOf(c);
    runtime.Step(0.02f);
    unit.Death();
    runtime.Step(0.02f);  // the limbs join the world as dynamic bodies

    // Beside the torso and a little below it, within reach of both limbs.
    const glm::vec3 centre{-1, 0.9f, 0};
    std::vector<glm::vec3> before;
    for (auto* body : c.limbs) before.push_back(body->Velocity());
    // In x and y the torso starts 1 to the side and 0.1 above the centre, about 1.005 away; the
    // other limb is 0.6 above it, about 1.17 away. Both are within the reach of 1.5.
    unit.PunchRagdoll(120, centre, 1.5f, 0.1f);
    for (std::size_t i = 0; i < c.limbs.size(); ++i) {
        // The limbs may already be falling, so only the change in velocity counts. No step runs
        // between the two readings, which keeps gravity out of the difference.
        const glm::vec3 kick = c.limbs[i]->Velocity() - before[i];
        const char* name = c.limbs[i]->GetSceneObject().Name().c_str();
        EXPECT_GT(kick.x, 1) << name << " is pushed away from the centre";
        EXPECT_GT(kick.y, 0) << name << " is lifted";
    }
    Seconds(0.2f);
    EXPECT_GT(c.limbs[0]->GetTransform().Position().x, 0.2f);
}

TEST_F(Units, APunchOutOfReachLeavesTheRagdollAlone) {
    Character c = MakeCharacter("Resident", {0, 0, 0});
    Unit& unit = UnitOf(c);
    runtime.Step(0.02f);
    unit.Death();
    runtime.Step(0.02f);
    const float vx = c.limbs[0]->Velocity().x;
    // The centre is 5 units to the side, far beyond the reach of 1.5, so the sideways velocity
    // must stay as it was read just before.
    unit.PunchRagdoll(120, {-5, 1, 0}, 1.5f, 0.1f);
    EXPECT_NEAR(c.limbs[0]->Velocity().x, vx, 1e-5f);
}

TEST_F(Units, PunchBeforeDeathMovesNothing) {
    Character c = MakeCharacter("Resident", {0, 0, 0});
    Unit& unit = UnitOf(c);
    runtime.Step(0.02f);
    // This centre is only about 1.02 from the torso, well within reach, so the limbs stay put
    // because the unit is alive and its bodies are kinematic, not because the punch misses.
    unit.PunchRagdoll(120, {-1, 1.2f, 0}, 1.5f, 0.1f);
    Seconds(0.2f);
    for (auto* body : c.limbs) EXPECT_NEAR(body->GetTransform().Position().x, 0, 1e-4f);
}

TEST_F(Units, ALimbDestroyedBeforeDeathIsSkipped) {
    Character c = MakeCharacter("Resident", {0, 0, 0});
    Unit& unit = UnitOf(c);
    runtime.Step(0.02f);
    Engine::Rigidbody* torso = c.limbs[0];
    // From here on c.limbs[1] points to a destroyed body. ExpectRagdoll visits every limb and so
    // cannot be used; the test keeps to the torso pointer taken above.
    Engine::DestroyImmediate(c.limbs[1]->GetSceneObject());
    unit.Death();
    unit.PunchRagdoll(120, {-1, 1.2f, 0}, 1.5f, 0.1f);
    EXPECT_FALSE(torso->IsKinematic());
}

TEST_F(Units, ACopiedTemplateDrivesItsOwnAnimatorAndLimbs) {
    // The unit names its animator by the id "anim". Each copy has to turn that link into its own
    // animator, or the death of one would stop another's animation.
    UseContent({{"templates/Resident.json", R"({"name": "Resident", "components": [
        {"type": "Animator", "id": "anim"},
        {"type": "CapsuleCollider", "radius": 0.4},
        {"type": "Unit", "_animator": "anim"}],
        "children": [{"name": "Torso", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "size": [0.4, 0.6, 0.3]}, {"type": "Rigidbody"}]}]})"}});
    Engine::SceneObject* original = runtime.Content()->FindTemplate("Resident");
    ASSERT_NE(original, nullptr);
    Engine::SceneObject& a = Engine::Instantiate(*original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Engine::SceneObject& b = Engine::Instantiate(*original, {3, 0, 0}, glm::quat(1, 0, 0, 0));
    runtime.Step(0.02f);

    Unit& unit = *a.GetComponent<Unit>();
    EXPECT_EQ(unit._animator.Get(), a.GetComponent<Engine::Animator>()) << "the copy's own animator";
    // Only the torso has a body in this template; the root carries a collider but no Rigidbody.
    ASSERT_EQ(unit.RagdollRigids().size(), 1u);
    EXPECT_TRUE(unit.RagdollRigids().front()->IsKinematic());
    unit.Death();
    EXPECT_FALSE(a.GetComponent<Engine::Animator>()->Enabled());
    EXPECT_TRUE(b.GetComponent<Engine::Animator>()->Enabled()) << "the other copy lives on";
    EXPECT_TRUE(b.GetComponent<Unit>()->RagdollRigids().front()->IsKinematic());
}

}  // namespace
}  // namespace VelkinTest
