// The shipped enemy and destructible templates: ragdolls, knock-outs, strikes, furniture and crates.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "tests/velkin/Gameplay/EnemiesFixture.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/Dog.h"
#include "velkin/Gameplay/PlayerMovement.h"
#include "velkin/Gameplay/TNT.h"

namespace EnemiesTest {
namespace {

using ::testing::ElementsAre;

// The residents, dogs, furniture and crates the game ships, read from the repository's
// content folder and placed where the street would put them.
class EnemyContent : public Fixture {
protected:
    // The base constructor has already built the ground and the money counter from its own
    // strings; templates placed from here on come from disk.
    EnemyContent() {
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(PAPERROUTE_SOURCE_DIR "/content", runtime.Types()));
    }
    Engine::SceneObject& Place(const std::string& name, glm::vec3 at, glm::vec3 euler = {0, 0, 0}) {
        // The cast holds because the constructor installed a ContentLibrary; a test that sets
        // another kind of content must not call Place().
        auto& library = static_cast<Engine::ContentLibrary&>(*runtime.Content());
        return Engine::Instantiate(library.LoadTemplate(name), at, Engine::Transform::EulerToQuat(euler));
    }
    static Engine::MaterialAsset* Slot(const Engine::MeshRenderer& skin, std::size_t slot) {
        return skin.SlotAsset(slot);
    }
};

TEST_F(EnemyContent, ResidentsAndDogsAreOutlinedRagdollsThatAKnockOutGreys) {
    // A rider is present but 50 units away from the body under test.
    Rider({0, 0, -40});
    for (const char* name : {"Resident", "Dog"}) {
        SCOPED_TRACE(name);
        // Capturing starts before the template is placed, so loading errors are caught too.
        Engine::LogCapture log;
        Engine::SceneObject& object = Place(name, {0, 0, 10});
        Frames(1);
        EXPECT_THAT(log.Errors(), ElementsAre());
        Velkin::Enemy* enemy = object.GetComponent<Velkin::Enemy>();
        ASSERT_NE(enemy, nullptr);
        // Holds both ways: the dog must carry the Dog component and the resident must not.
        EXPECT_EQ(object.GetComponent<Velkin::Gameplay::Dog>() != nullptr, std::string(name) == "Dog");
        EXPECT_EQ(object.Layer(), kEnemy);
        EXPECT_EQ(enemy->MainCollider(), enemy->_characterController.Get()) << "it meets the world with its capsule";
        for (const auto* clip : {&enemy->_idle, &enemy->_run, &enemy->_jump, &enemy->_attack})
            EXPECT_FALSE(clip->IsEmpty());
        EXPECT_TRUE(enemy->_clipPlayer->IsPlaying(enemy->_idle));
        EXPECT_FALSE(enemy->_aimIcon->ActiveSelf());
        EXPECT_FALSE(enemy->_impactEffect->ActiveSelf());

        EXPECT_GE(enemy->RagdollRigids().size(), 6u);
        for (const auto& body : enemy->RagdollRigids()) {
            // The limbs are kinematic while the character is up, so physics does not pull them
            // away from the animation.
            EXPECT_TRUE(body->IsKinematic());
            EXPECT_NE(body->GetSceneObject().GetComponent<Engine::Collider>(), nullptr) << body->Name();
            // A limb may have no joint, but one that has a joint must name the body it hangs on.
            if (auto* joint = body->GetSceneObject().GetComponent<Engine::Joint>()) {
                EXPECT_FALSE(joint->connectedBody.IsEmpty()) << body->Name();
            }
        }
        ASSERT_FALSE(enemy->Skins().empty());
        for (const auto& skin : enemy->Skins()) {
            // An assertion, since the checks below read slot 1: the body material comes first and
            // the outline second.
            ASSERT_EQ(skin->SlotCount(), 2u) << skin->Name();
            EXPECT_TRUE(skin->SharedMaterial(0).HasFloat("_ColorScale"));
            EXPECT_EQ(Slot(*skin, 1)->kind, Engine::ShaderKind::Outline);
            EXPECT_FLOAT_EQ(skin->SharedMaterial(1).GetFloat("_Fade"), 1);
        }

        // At 12 units a second the paper covers the 3 units in a quarter of a second. The cap of
        // 60 steps turns a miss into a failed check instead of an endless loop.
        ThrowPaper({0, 0.7f, 7}, {0, 0.7f, 10});
        for (int i = 0; i < 60 && !enemy->IsDead(); ++i) runtime.Step(VelkinTest::kFrame);
        EXPECT_TRUE(enemy->IsDead());
        // The grey and the lost outline are looked for in the character's own material copies, not
        // in the shared assets checked before the hit.
        for (Engine::Material* copy : enemy->Materials()) EXPECT_FLOAT_EQ(copy->GetFloat("_ColorScale"), 0);
        for (const auto& skin : enemy->Skins()) EXPECT_FLOAT_EQ(skin->MaterialInstance(1).GetFloat("_Fade"), 0);
        EXPECT_THAT(log.Errors(), ElementsAre());
        // Removal counts in game time, and the dog is placed on the spot where the resident stood.
        GameSeconds(3.1f);
    }
}

// A knock-out drops the body near where it was hit, heavily: the paper's punch is an
// impulse of fixed strength on every limb, so only limbs that weigh what a person's or a
// dog's do keep it from flying off down the street; they lie still well before the body
// is removed.
TEST_F(EnemyContent, AKnockedOutResidentOrDogDropsAndLiesStillOnTheStreet) {
    struct Case {
        const char* name;
        float hitHeight;  // where the paper meets the body
        float lyingHeight;  // no part's centre is higher once it lies on the street
        float farthest;  // from where it stood
    };
    Rider({0, 0, -40});
    // The dog is hit lower, must lie flatter and may slide farther than the resident.
    for (const Case& c : {Case{"Resident", 1.1f, 0.45f, 2.0f}, Case{"Dog", 0.45f, 0.3f, 7.0f}}) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject& object = Place(c.name, {0, 0, 10});
        Frames(1);
        Velkin::Enemy& enemy = *object.GetComponent<Velkin::Enemy>();
        ThrowPaper({0, c.hitHeight, 7}, {0, c.hitHeight, 10});
        for (int i = 0; i < 60 && !enemy.IsDead(); ++i) runtime.Step(VelkinTest::kFrame);
        ASSERT_TRUE(enemy.IsDead());
        // Long enough for the limbs to settle, yet short enough that the body is still there to be
        // measured.
        GameSeconds(2.5f);
        for (const auto& body : enemy.RagdollRigids()) {
            SCOPED_TRACE(body->Name());
            const glm::vec3 at = body->GetTransform().Position();
            EXPECT_GT(at.y, -0.05f) << "sank into the street";
            EXPECT_LT(at.y, c.lyingHeight) << "still up";
            // Measured on the ground plane only, from the starting point at x 0, z 10: a limb at x
            // 1, z 11 is about 1.41 away and passes for both kinds.
            EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(0, 10)), c.farthest) << "thrown away";
            EXPECT_LT(glm::length(body->Velocity()), 0.3f) << "still moving";
        }
        // Removed at once, so that the resident's body is not in the way of the dog placed at the
        // same point.
        Engine::DestroyImmediate(object);
    }
}

TEST_F(EnemyContent, TheResidentsStrikeCallsHitPlayerWhileItPlays) {
    Engine::SceneObject& object = Place("Resident", {0, 0, 10});
    const Velkin::Enemy& resident = *object.GetComponent<Velkin::Enemy>();
    const Engine::AnimationClip& strike = *resident._attack;
    ASSERT_EQ(strike.events.size(), 1u);
    EXPECT_EQ(strike.events[0].method, "HitPlayer");
    // The event has to lie strictly inside the clip, and the clip must not loop, so that one
    // strike calls the method once.
    EXPECT_GT(strike.events[0].time, 0);
    EXPECT_LT(strike.events[0].time, strike.Length());
    EXPECT_FALSE(strike.loop);
}

// What a player gets to answer an attack with the shipped ranges, speeds and rider: from
// the moment the world slows and greys and the marker appears, at least a second of real
// time before the bite, with the marker on the attacker's body all the while. Each comes
// from ahead on the pavement, as the street parts place them, at the rider rolling on.
class AttackTiming : public EnemyContent, public ::testing::WithParamInterface<const char*> {};

TEST_P(AttackTiming, LeavesASecondOfRealTimeWithTheMarkerOnTheBody) {
    auto& library = static_cast<Engine::ContentLibrary&>(*runtime.Content());
    const auto* shippedMovement = library.LoadTemplate("Rider").GetComponent<Velkin::PlayerMovement>();
    ASSERT_NE(shippedMovement, nullptr);
    Velkin::Player& rider = Rider({0, 0, -60});
    auto& movement = rider.GetSceneObject().AddComponent<Velkin::PlayerMovement>();
    movement._speed = shippedMovement->_speed;
    movement._speedGrow = shippedMovement->_speedGrow;
    Engine::SceneObject& object = Place(GetParam(), {-2.0f, 0, 0}, {0, 180, 0});
    const Velkin::Enemy& attacker = *object.GetComponent<Velkin::Enemy>();
    const Engine::SceneObject& marker = *attacker.AimIcon();
    Machine().Push<Velkin::Core::RunningState>();

    const Engine::Time& time = runtime.GetTime();
    float shownAt = -1, bittenAt = -1, worstMarkerOffset = 0;
    for (int frame = 0; frame < 60 * 30 && bittenAt < 0; ++frame) {
        runtime.Step(VelkinTest::kFrame);
        if (shownAt < 0 && slowMotion->IsGreying()) {
            shownAt = time.UnscaledTime();
            EXPECT_TRUE(marker.ActiveInHierarchy()) << "the marker comes with the slow motion";
        }
        if (shownAt >= 0 && marker.ActiveInHierarchy()) {
            const Engine::Collider& body = *attacker.RagdollRigids()[0]->GetSceneObject().GetComponent<Engine::Collider>();
            const Engine::WorldBounds bounds = body.Bounds();
            worstMarkerOffset =
                std::max(worstMarkerOffset, glm::distance(marker.GetTransform().Position(), (bounds.min + bounds.max) * 0.5f));
        }
        if (Machine().Was<Velkin::Core::LoseState>()) bittenAt = time.UnscaledTime();
    }
    ASSERT_GE(shownAt, 0) << "the attack never began";
    ASSERT_GE(bittenAt, 0) << "the attack never connected";
    RecordProperty("realSecondsToBite", std::to_string(bittenAt - shownAt));
    EXPECT_GE(bittenAt - shownAt, 1.0f);
    EXPECT_LT(worstMarkerOffset, 0.5f) << "the marker sits on the body, not beside it";
}

INSTANTIATE_TEST_SUITE_P(Shipped, AttackTiming, ::testing::Values("Resident", "Dog"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(EnemyContent, FurnitureBreaksPaysAndScattersAsItsKindSays) {
    struct Case {
        const char* name;
        bool scatters;
    };
    float z = 0;
    for (const Case c : {Case{"Window", true}, Case{"WindowWide", true}, Case{"LampPost", false}, Case{"Fence", true}}) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        // Each piece stands 8 farther along the street (z 8, 16, 24, 32), which keeps it apart
        // from the remains of the one before.
        Engine::SceneObject& object = Place(c.name, {-5, 1, z += 8});
        Frames(1);
        EXPECT_THAT(log.Errors(), ElementsAre());
        auto* destructible = object.GetComponent<Velkin::Gameplay::Distructible>();
        ASSERT_NE(destructible, nullptr);
        EXPECT_EQ(object.Layer(), kDestructible);
        ASSERT_NE(destructible->RewardLabel(), nullptr);
        EXPECT_GT(destructible->RewardLabel()->GetTransform().Position().y, 1.5f) << "the label stands above it";
        // Anything whose name begins with "Window" counts as scattering whatever its flag says;
        // the fence needs the flag, and the lamp post must not have it.
        EXPECT_EQ(destructible->_useExplosiveOnDestruct || object.Name().starts_with("Window"), c.scatters);
        ASSERT_FALSE(destructible->_brokenObject.IsEmpty());
        EXPECT_FALSE(destructible->_brokenObject->ActiveSelf());

        // Rewards add up over the loop, so each kind is compared with the balance just before it
        // breaks.
        const float money = Money();
        destructible->Distruct();
        EXPECT_FALSE(destructible->_wholeObject->ActiveSelf());
        EXPECT_FALSE(destructible->_brokenObject->GetComponentsInChildren<Engine::Rigidbody>().empty())
            << "its pieces fall as bodies";
        GameSeconds(1);
        EXPECT_GT(Money(), money);
        EXPECT_THAT(log.Errors(), ElementsAre());
    }
}

TEST_F(EnemyContent, CratesBlowUpUnderANewspaper) {
    for (const char* name : {"CrateTNT", "CrateTNTSmall"}) {
        SCOPED_TRACE(name);
        Engine::LogCapture log;
        Engine::SceneObject& object = Place(name, {5, 0, 10});
        // Both references are taken while the crate is whole: after the blast `object` and `tnt`
        // are gone, and only these can still tell what became of the crate and its effect.
        const Engine::Ref<Engine::SceneObject> crate(object);
        auto* tnt = object.GetComponent<Velkin::Gameplay::TNT>();
        ASSERT_NE(tnt, nullptr);
        const Engine::Ref<Engine::SceneObject> fx = tnt->_explosionFX;
        Frames(1);
        EXPECT_FALSE(fx->ActiveSelf());
        ThrowPaper({5, 0.3f, 7}, {5, 0.3f, 10});
        for (int i = 0; i < 60 && !crate.IsEmpty(); ++i) runtime.Step(VelkinTest::kFrame);
        EXPECT_TRUE(crate.IsEmpty());
        // The effect has to outlive its crate; if it were destroyed along with it, the explosion
        // would never be seen.
        ASSERT_FALSE(fx.IsEmpty());
        EXPECT_TRUE(fx->ActiveSelf());
        EXPECT_THAT(log.Errors(), ElementsAre());
        GameSeconds(3.5f);
        EXPECT_TRUE(fx.IsEmpty()) << "the effect removes itself";
    }
}

}  // namespace
}  // namespace EnemiesTest
