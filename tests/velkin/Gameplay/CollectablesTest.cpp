// Collectables and the picker: pick-once, coins, the cure bonus and the magnet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Error.h"
#include "engine/render/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenService.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/Collectable.h"
#include "velkin/Gameplay/CollectablesPicker.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/Gameplay/Player.h"

namespace VelkinTest {
namespace {

using Velkin::Gameplay::Coin;
using Velkin::Gameplay::CollectablesPicker;
using Velkin::Gameplay::MagnetizeToPlayer;

// Physics and tweens (a delayed kill runs on either), the progression record, and a rider
// and pick-ups put together as their templates are: a kinematic rider with its capsule and
// picker, and pick-ups on a kinematic body whose small trigger is the pick-up itself and
// whose wider child trigger (no collectable on it) starts the magnet. Only the magnet asks
// whether the toucher is the rider, so only its test gives the picker a Player.
class Collectables : public Fixture {
protected:
    Collectables() {
        Engine::RegisterPhysicsTypes(runtime.Types());
        runtime.AddService<Engine::PhysicsService>();
        runtime.AddService<Engine::TweenService>();
        db = &scene->CreateObject("GameProgressionDatabase").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    }

    Engine::SceneObject& Rider(glm::vec3 at) {
        Engine::SceneObject& rider = scene->CreateObject("Rider");
        rider.GetTransform().SetPosition(at);
        auto& capsule = rider.AddComponent<Engine::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        auto& body = rider.AddComponent<Engine::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        picker = &rider.AddComponent<CollectablesPicker>();
        picker->Picked.Add([this](Engine::SceneObject* by) { picks.push_back(by->Name()); });
        return rider;
    }

    // What the rider's start needs of its template: the body, the hand and its pose, the bike and the two end cameras.
    void MakePlayer(Engine::SceneObject& rider) {
        auto& player = rider.AddComponent<Velkin::Player>();
        Engine::SceneObject& bike = scene->CreateObject("Bike");
        player._bikeAnimator = &bike.AddComponent<Engine::Animator>();
        player._bikeRB = &bike.AddComponent<Engine::Rigidbody>();
        player._loseCam = &scene->CreateObject("LoseCam").AddComponent<Engine::VirtualCamera>();
        player._winCam = &scene->CreateObject("WinCam").AddComponent<Engine::VirtualCamera>();
        player._playerCharacter = &scene->CreateObject("Body", &rider.GetTransform());
        player._hand = &scene->CreateObject("Hand", &rider.GetTransform());
        player._runStateHandPoint = &scene->CreateObject("HandPoint", &rider.GetTransform()).GetTransform();
    }

    template <class T>
    T& PickUp(glm::vec3 at, bool magnet = false) {
        Engine::SceneObject& object = scene->CreateObject("PickUp");
        object.GetTransform().SetPosition(at);
        auto& body = object.AddComponent<Engine::Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        object.AddComponent<Engine::SphereCollider>().SetTrigger(true);
        T& collectable = object.AddComponent<T>();
        if (magnet) {
            object.AddComponent<MagnetizeToPlayer>();
            Engine::SceneObject& zone = scene->CreateObject("Magnet Zone", &object.GetTransform());
            auto& sphere = zone.AddComponent<Engine::SphereCollider>();
            sphere.SetTrigger(true);
            sphere.SetRadius(3);
        }
        return collectable;
    }

    float Money() { return db->Money.Value(); }

    Velkin::Databases::GameProgressionDatabase* db = nullptr;
    CollectablesPicker* picker = nullptr;
    std::vector<std::string> picks;
};

TEST_F(Collectables, APickupIsPickedOnceWhetherAskedTwiceOrTouchedTwice) {
    Coin& direct = PickUp<Coin>({20, 0, 0});
    direct._lifeTimeAfterPick = -1;
    direct.Pick(nullptr);
    EXPECT_TRUE(direct.IsPicked());
    try {
        direct.Pick(nullptr);
        ADD_FAILURE() << "a second pick went through";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "Already picked!");
    }
    EXPECT_EQ(Money(), 1) << "the refused pick paid nothing";

    // Through the picker: ride through the coin, back out and through again.
    Coin& touched = PickUp<Coin>({0, 0, 0});
    touched._lifeTimeAfterPick = -1;
    Engine::SceneObject& rider = Rider({0, 0, -3});
    for (const float z : {-3.0f, 0.0f, -3.0f, 0.0f}) {
        rider.GetTransform().SetPosition({0, 0, z});
        Frames(4);
    }
    EXPECT_TRUE(touched.IsPicked());
    EXPECT_THAT(picks, ::testing::ElementsAre("Rider"));
    EXPECT_EQ(Money(), 2);
}

TEST_F(Collectables, ATouchOfSomethingThatIsNotAPickupPasses) {
    Engine::SceneObject& post = scene->CreateObject("Post");
    post.AddComponent<Engine::SphereCollider>().SetTrigger(true);
    Engine::SceneObject& rider = Rider({0, 0, -3});
    Frames(2);
    rider.GetTransform().SetPosition({0, 0, 0});
    Frames(4);
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(Money(), 0);
}

// A coin pays at once, with no icons on the way; its object stays for its lifetime after
// the pick (in game time, as it has no hit points), or for good when that is negative.
TEST_F(Collectables, ACoinPaysItsCostAtOnceAndGoesAfterItsLifetime) {
    struct Case {
        int cost;
        float lifetime;
        bool goneAfterASecond;
    };
    for (const Case c : {Case{5, 1, true}, Case{1, -1, false}}) {
        SCOPED_TRACE(c.lifetime);
        Coin& coin = PickUp<Coin>({0, 0, 0});
        coin._cost = c.cost;
        coin._lifeTimeAfterPick = c.lifetime;
        Engine::SceneObject& effect = scene->CreateObject("Sparkle", &coin.GetTransform());
        effect.SetActive(false);
        coin._pickEffect = &effect;
        Engine::Ref<Coin> ref(&coin);
        const float before = Money();
        coin.Pick(nullptr);
        EXPECT_EQ(Money(), before + static_cast<float>(c.cost));
        EXPECT_TRUE(effect.ActiveSelf());
        for (int i = 0; i < 57; ++i) Frames(1);  // 0.95 s
        EXPECT_FALSE(ref.IsEmpty());
        Frames(4);
        EXPECT_EQ(ref.IsEmpty(), c.goneAfterASecond);
        if (Coin* left = ref.Get()) Engine::DestroyImmediate(left->GetSceneObject());
    }
}

TEST_F(Collectables, TheCureBonusHealsThePickerAndAPickerWithoutHitPointsIsTold) {
    Engine::SceneObject& rider = Rider({0, 0, -3});
    auto& health = rider.AddComponent<Velkin::Gameplay::Health>();
    health.SetMaxPoints(100, true);
    health.ApplyDamage(nullptr, 40);
    auto& bonus = PickUp<Velkin::InstantCureBonus>({0, 0, 0});
    bonus._healPoints = 25;
    rider.GetTransform().SetPosition({0, 0, 0});
    Frames(4);
    EXPECT_EQ(health.CurrentPoints(), 85);
    EXPECT_THAT(picks, ::testing::ElementsAre("Rider"));

    auto& stray = PickUp<Velkin::InstantCureBonus>({30, 0, 0});
    stray._healPoints = 25;
    Engine::SceneObject& crate = scene->CreateObject("Crate");
    Engine::LogCapture log;
    stray.Pick(&crate);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre(
                                  "InstantCureBonus on 'PickUp' was picked by 'Crate', which has no Health to heal."));
    EXPECT_TRUE(stray.IsPicked());
}

// The step is per frame: 0.1 at the touch, then 1 % longer every frame, toward the rider.
TEST_F(Collectables, TheMagnetStepsTowardTheRiderFromATenthGrowingByOnePercent) {
    Engine::SceneObject& rider = Rider({0, 0, -20});
    MakePlayer(rider);
    Coin& coin = PickUp<Coin>({0, 0, 0}, true);
    auto* magnet = coin.GetSceneObject().GetComponent<MagnetizeToPlayer>();
    Frames(5);
    EXPECT_EQ(coin.GetTransform().Position(), glm::vec3(0)) << "no pull before the rider comes near";
    EXPECT_EQ(magnet->MagnetForceFactor(), 0);

    rider.GetTransform().SetPosition({0, 0, -2.5f});  // inside the zone, outside the coin
    while (magnet->MagnetForceFactor() == 0) Frames(1);
    EXPECT_TRUE(picks.empty()) << "the zone is not the pick-up";
    float z = coin.GetTransform().Position().z;
    float step = magnet->MagnetForceFactor();
    EXPECT_NEAR(step, 0.101f, 1e-5f) << "0.1 at the touch, grown once by that frame's update";
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        const float next = coin.GetTransform().Position().z;
        EXPECT_NEAR(z - next, step * 1.01f, 1e-4f);
        step *= 1.01f;
        z = next;
    }
    Frames(40);
    EXPECT_TRUE(coin.IsPicked());
    EXPECT_LE(glm::distance(coin.GetTransform().Position(), rider.GetTransform().Position()), 1e-4f)
        << "it ends on the rider instead of swinging past";
}

}  // namespace
}  // namespace VelkinTest
