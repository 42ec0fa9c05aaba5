#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Error.h"
#include "tests/velkin/Gameplay/EnemiesFixture.h"
#include "velkin/Core/GameState.h"
#include "velkin/Gameplay/Dog.h"

namespace EnemiesTest {
namespace {

using Velkin::Enemy;
using Velkin::Gameplay::Dog;

class Enemies : public Fixture {
protected:
    // Steps frames until `done` holds, for at most `maxSeconds` of real time.
    bool FramesUntil(const std::function<bool()>& done, float maxSeconds = 10) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // callback may also gather samples, as the leap test does, and then sees the state between
        // frames.
        for (float t = 0; t < maxSeconds; t += VelkinTest::kFrame) {
            if (done()) return true;
            runtime.Step(VelkinTest::kFrame);
        }
        // Asks once more, since the last step of the loop may be the one that made the condition
        // true.
        return done();
    }

    static bool Playing(const Enemy& enemy, const Engine::Ref<Engine::AnimationClip>& clip) {
        return enemy._clipPlayer->IsPlaying(clip);
    }
    // The switch to a ragdoll has two halves: every limb body has left kinematic mode, and the
    // main collider is off. One limb still kinematic is enough for a false result.
    static bool RagdollLive(const Enemy& enemy) {
        for (const auto& body : enemy.RagdollRigids())
            if (body->IsKinematic()) return false;
        return !enemy.MainCollider()->Enabled();
    }
};

TEST_F(Enemies, ViewAndAttackRangesDecideWhatEachDoes) {
    Rider();
    enum class Does { Nothing, Chases, Attacks };
    struct Case {
        const char* name;
        bool dog;
        glm::vec3 at;
        Does expected;
    };
    const Case cases[] = {
        {"resident exactly at the view range", false, {0, 0, kViewRange}, Does::Nothing},
        {"resident just inside the view range", false, {0, 0, -(kViewRange - 0.5f)}, Does::Chases},
        {"resident exactly at its attack range", false, {kHumanAttackRange, 0, 0}, Does::Attacks},
        {"dog exactly at its attack range", true, {-kDogAttackRange, 0, 0}, Does::Attacks},
        {"dog just beyond its attack range", true, {0, 0, -(kDogAttackRange + 0.5f)}, Does::Chases},
    };
    std::vector<Enemy*> enemies;
    for (const Case& c : cases)
        enemies.push_back(c.dog ? static_cast<Enemy*>(&Resident<Dog>(c.at, c.name)) : &Resident(c.at, c.name));

    Frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Enemy& enemy = *enemies[i];
        const float distance = glm::length(enemy.GetTransform().Position());
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enemy.IsAttackBegan(), c.expected == Does::Attacks);
        EXPECT_EQ(characters[i].aimIcon->ActiveSelf(), c.expected == Does::Attacks);
        EXPECT_EQ(Playing(enemy, enemy._run), c.expected == Does::Chases);
        EXPECT_EQ(enemy.IsChasing(), c.expected == Does::Chases);
        if (c.expected == Does::Nothing) {
            EXPECT_TRUE(Playing(enemy, enemy._idle));
            EXPECT_FLOAT_EQ(distance, glm::length(c.at)) << "it stays where it is";
        } else {
            EXPECT_LT(distance, glm::length(c.at)) << "it moves at the rider";
        }
    }
    EXPECT_FLOAT_EQ(enemies[2]->AttackRange(), kHumanAttackRange);
    EXPECT_FLOAT_EQ(enemies[3]->AttackRange(), kDogAttackRange);
    EXPECT_EQ(slowMotion->MemberCount(), 2u) << "one request per attacker";
    EXPECT_TRUE(enemies[2]->IsAttacking());
    EXPECT_FALSE(enemies[1]->IsAttacking());

    Frames(30);
    EXPECT_FLOAT_EQ(glm::length(enemies[0]->GetTransform().Position()), kViewRange) << "still waiting";
}

// Follows one attack through an interruption. The request for slow motion belongs to the enemy's
// attack as a whole, so leaving and re-entering the range must keep the count at 1, and only death
// brings it back to 0.
TEST_F(Enemies, AnAttackRequestsSlowMotionOnceEvenAfterChasingAgain) {
    Velkin::Player& rider = Rider();
    Enemy& resident = Resident({0, 0, kHumanAttackRange});
    Frames(5);
    ASSERT_TRUE(resident.IsAttackBegan());
    EXPECT_EQ(slowMotion->MemberCount(), 1u);

    // The rider pulls away: the resident runs after it again, still marked and still slowing.
    rider.GetTransform().SetPosition({0, 0, -8});
    Frames(5);
    EXPECT_TRUE(Playing(resident, resident._run));
    EXPECT_TRUE(resident.IsAttacking());
    EXPECT_TRUE(Last().aimIcon->ActiveSelf());
    EXPECT_EQ(slowMotion->MemberCount(), 1u);

    // The distance can come within range at the end of a step, so two further frames give the
    // enemy time to act on it before the count is read again.
    ASSERT_TRUE(FramesUntil([&] { return resident.DistanceToPlayer() <= kHumanAttackRange; }));
    Frames(2);
    EXPECT_EQ(slowMotion->MemberCount(), 1u) << "the second attack makes no second request";

    // Death in the middle of an attack has to release everything the attack took: the slow motion
    // request, the aim icon and the attacking flag. A request left behind would keep the count
    // above zero.
    resident.Death();
    EXPECT_EQ(slowMotion->MemberCount(), 0u);
    EXPECT_FALSE(Last().aimIcon->ActiveSelf());
    EXPECT_FALSE(resident.IsAttacking());
}

// A strike that lands ends the attack and makes the attacker collapse, yet it does not count as a
// knock-out: IsDead stays false and no money is paid, although the ragdoll is live.
TEST_F(Enemies, AResidentWhoseStrikeLandsLosesTheLevelAndCollapses) {
    Rider();
    Enemy& resident = Resident({0, 0, kHumanAttackRange});
    // Taken while the enemy exists, because the reference is asked for emptiness after the object
    // has been removed, when the plain `resident` reference may no longer be used.
    const Engine::Ref<Engine::SceneObject> object(resident.GetSceneObject());
    ASSERT_TRUE(FramesUntil([&] { return Machine().Was<Velkin::Core::LoseState>(); }));

    EXPECT_LE(resident.DistanceToPlayer(), Enemy::kStrikeDistance) << "the strike plays only up close";
    EXPECT_EQ(slowMotion->MemberCount(), 0u);
    EXPECT_FALSE(Last().aimIcon->ActiveSelf());
    EXPECT_TRUE(RagdollLive(resident));
    EXPECT_FALSE(resident.IsDead()) << "it was not knocked out";
    EXPECT_FALSE(resident.IsAttacking());
    EXPECT_FLOAT_EQ(Money(), 0);

    // The two waits bracket the delay: at 2.9 seconds the object must still exist, at 3.1 it must
    // be gone.
    GameSeconds(2.9f);
    EXPECT_FALSE(object.IsEmpty());
    GameSeconds(0.2f);
    EXPECT_TRUE(object.IsEmpty()) << "removed three seconds of game time after the strike";
}

// Unlike the resident, whose strike plays only up close, the dog starts its attack clip as soon as
// the attack begins and connects when it is within the bite distance.
TEST_F(Enemies, ADogConnectsByReachingTheRider) {
    Rider();
    Dog& dog = Resident<Dog>({0, 0, kDogAttackRange}, "Dog");
    const Engine::Ref<Engine::SceneObject> object(dog.GetSceneObject());
    Frames(1);
    EXPECT_TRUE(Playing(dog, dog._attack)) << "the lunge starts with the attack";
    ASSERT_TRUE(FramesUntil([&] { return Machine().Was<Velkin::Core::LoseState>(); }));

    EXPECT_LE(dog.DistanceToPlayer(), Dog::kBiteDistance);
    EXPECT_EQ(slowMotion->MemberCount(), 0u);
    EXPECT_FALSE(Last().aimIcon->ActiveSelf());
    EXPECT_TRUE(RagdollLive(dog));
    EXPECT_FALSE(dog.CanMove()) << "the loss stops every enemy";
    GameSeconds(3.1f);
    EXPECT_TRUE(object.IsEmpty());
}

// The rider's view sits just above and behind its origin: a leap that ended at the rider
// would put the view inside the attacker's body in the moment the player has to tap it.
class Leaps : public Enemies, public ::testing::WithParamInterface<bool> {};

// Runs once for each kind of attacker, with true meaning the dog. Both have their own hold
// distance but share the limits on height and sideways spread.
TEST_P(Leaps, StopShortAheadOfTheRiderAndLowSoTheAttackerStaysInViewAndStillConnects) {
    const bool dog = GetParam();
    const float hold = dog ? Dog::kLungeHoldDistance : Enemy::kLeapHoldDistance;
    Velkin::Player& rider = Rider();
    // From ahead and to one side, as residents step off the pavement.
    const glm::vec3 start(1.2f, 0, dog ? kDogAttackRange - 1 : kHumanAttackRange - 1);
    Enemy& attacker = dog ? static_cast<Enemy&>(Resident<Dog>(start, "Dog")) : Resident(start);
    // Each extreme starts at a value that the first sample replaces, so the three end up holding
    // the worst position seen during the whole leap.
    float nearest = 1e9f, highest = -1e9f, widest = 0;
    const bool lost = FramesUntil([&] {
        const glm::vec3 offset = attacker.GetTransform().Position() - rider.GetTransform().Position();
        // Positions count only once the attack has begun and the attacker is nearer than the view
        // distance; the approach before that may be as wide as it likes.
        if (attacker.IsAttackBegan() && offset.z < Enemy::kLeapViewDistance) {
            nearest = std::min(nearest, offset.z);
            highest = std::max(highest, offset.y);
            // Sideways offset is divided by the distance ahead, so the limit narrows as the
            // attacker comes closer: 1.2 to the side gives 0.3 at 4 ahead but 0.6 at 2 ahead.
            widest = std::max(widest, std::abs(offset.x) / offset.z);
        }
        return Machine().Was<Velkin::Core::LoseState>();
    });
    EXPECT_TRUE(lost) << "held short, the attack still connects";
    // The small allowance absorbs float rounding when the attacker is held exactly at a limit.
    EXPECT_GE(nearest, hold - 1e-3f);
    EXPECT_LE(highest, Enemy::kLeapMaxRise + 1e-3f);
    EXPECT_LE(widest, Enemy::kLeapViewWidth + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Attackers, Leaps, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Dog" : "Resident"); });

// Both papers are thrown with the same arguments, so DeactivatePaper is the only difference
// between the one that is ignored and the one that knocks the resident out.
TEST_F(Enemies, OnlyALiveNewspaperKnocksOutAndPays) {
    Rider({0, 0, -30});  // out of view: the residents wait
    Enemy& resident = Resident({0, 0, 10});
    Frames(1);

    Velkin::Paper& landed = ThrowPaper({0, 1, 6}, {0, 1, 10});
    landed.DeactivatePaper();
    Seconds(1);
    EXPECT_FALSE(resident.IsDead()) << "a paper that has landed is litter";
    EXPECT_TRUE(haptics->Pulses().empty());
    EXPECT_FALSE(Last().impact->ActiveSelf());

    Velkin::Paper& live = ThrowPaper({0, 1, 6}, {0, 1, 10});
    const Engine::Ref<Velkin::Paper> paper(live);
    ASSERT_TRUE(FramesUntil([&] { return resident.IsDead(); }, 1));
    // Exactly one pulse, after the empty list above, ties the vibration to the live hit.
    ASSERT_EQ(haptics->Pulses().size(), 1u);
    EXPECT_EQ(haptics->Pulses()[0].preset, Engine::HapticPreset::Light);
    EXPECT_TRUE(Last().impact->ActiveSelf());
    EXPECT_NEAR(Last().impact->GetTransform().Position().z, paper->GetTransform().Position().z, 0.5f)
        << "the effect shows where the paper struck";

    // One short step lets the physics move the limbs after the hit. The rider is at z -30 and the
    // resident at z 10, so a positive z velocity points away from the rider.
    runtime.Step(0.02f);
    EXPECT_GT(Last().limbs[0]->Velocity().z, 1) << "thrown away from the rider's side";
    EXPECT_TRUE(RagdollLive(resident));
}

// Eight residents stand three units apart, from x -12 to x 9, because the reward varies and one
// payment would say little about its limits.
TEST_F(Enemies, AKnockOutPaysBetweenTheEndsOfTheMoneyReward) {
    Rider({0, 0, -30});
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 at(static_cast<float>(i) * 3 - 12, 0, 10);
        Enemy& resident = Resident(at, "Resident " + std::to_string(i));
        Frames(1);
        const float before = Money();
        ThrowPaper(at + glm::vec3(0, 1, -4), at + glm::vec3(0, 1, 0));
        ASSERT_TRUE(FramesUntil([&] { return resident.IsDead(); }, 1));
        // The wait has to end before the next round reads Money, or a late payment would be
        // counted for the wrong resident.
        Seconds(1);  // the icons arrive
        const float paid = Money() - before;
        EXPECT_GE(paid, 2) << i;
        EXPECT_LE(paid, 4) << i;
    }
}

TEST_F(Enemies, AKnockOutGreysTheBodyAndSwitchesItsOutlineOff) {
    Rider({0, 0, -30});
    Enemy& resident = Resident({0, 0, 10});
    Enemy& other = Resident({3, 0, 10}, "Other");
    Frames(1);
    ASSERT_EQ(resident.Materials().size(), 2u) << "one private copy per skin";

    resident.Death();
    EXPECT_TRUE(resident.IsDead());
    for (Engine::Material* copy : resident.Materials()) EXPECT_FLOAT_EQ(copy->GetFloat("_ColorScale"), 0);
    // Slot 1 of each skin holds the outline. characters[0] is the first resident created, the one
    // that was knocked out.
    for (Engine::MeshRenderer* skin : characters[0].skins)
        EXPECT_FLOAT_EQ(skin->MaterialInstance(1).GetFloat("_Fade"), 0);
    for (Engine::Material* copy : other.Materials())
        EXPECT_FLOAT_EQ(copy->GetFloat("_ColorScale"), 1) << "the copies are private";
    // The shared materials must keep their values as well, since a change there would show on each
    // character that uses them.
    EXPECT_FLOAT_EQ(characterMaterial.Shared().GetFloat("_ColorScale"), 1);
    EXPECT_FLOAT_EQ(outlineMaterial.Shared().GetFloat("_Fade"), 1);
    EXPECT_FALSE(resident._clipPlayer->Enabled()) << "the animation no longer poses the ragdoll";

    // A template whose skin lacks the outline slot is caught at the knock-out.
    Enemy& broken = Resident({-3, 0, 10}, "No outline", false);
    Frames(1);
    // Death marks the enemy dead before it reaches the outline, so the enemy counts as dead even
    // though the call throws.
    EXPECT_THROW(broken.Death(), Engine::Error);
    EXPECT_TRUE(broken.IsDead());
}

TEST_F(Enemies, AfterAWinEveryEnemyStopsWhereItIs) {
    Velkin::Player& rider = Rider();
    Enemy& resident = Resident({0, 0, 10});
    Frames(10);
    ASSERT_TRUE(Playing(resident, resident._run));

    Machine().Push<Velkin::Core::WinState>();
    const glm::vec3 stopped = resident.GetTransform().Position();
    EXPECT_TRUE(Playing(resident, resident._idle));
    EXPECT_FALSE(resident.IsChasing()) << "a throw is no longer drawn to it";

    rider.GetTransform().SetPosition(stopped + glm::vec3(0, 0, -1));  // rides right past it
    Seconds(2);
    EXPECT_EQ(resident.GetTransform().Position(), stopped);
    EXPECT_FALSE(resident.IsAttackBegan());
    EXPECT_FALSE(Machine().Was<Velkin::Core::LoseState>());
}

// Rider is deliberately not called: the enemy has to run its updates with no target, at a spot
// near the origin where a rider would be in view.
TEST_F(Enemies, WithoutARiderEnemiesStayIdle) {
    Enemy& resident = Resident({0, 0, 2});
    Seconds(1);
    EXPECT_TRUE(Playing(resident, resident._idle));
    EXPECT_EQ(resident.GetTransform().Position(), glm::vec3(0, 0, 2));
}

}  // namespace
}  // namespace EnemiesTest
