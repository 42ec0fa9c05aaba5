/*
 * Checks breakable furniture and explosive crates: what breaking does to the models and pieces,
 * how the reward is drawn, shown and paid, and whom a blast reaches. The helpers build each object
 * in code and fill in its fields, which must be done before the first frame, when the components
 * start and labels are made. Tests then throw papers or call the break or the explosion directly,
 * and step the runtime to let physics, payment and removal follow. Objects may be destroyed on the
 * way, so tests that outlast one hold a reference that can report it gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/CanvasText.h"
#include "tests/velkin/Gameplay/EnemiesFixture.h"
#include "velkin/Gameplay/Aim.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/TNT.h"

namespace EnemiesTest {
namespace {

using Velkin::Gameplay::Distructible;
using Velkin::Gameplay::TNT;

class Destructibles : public Fixture {
protected:
    // Plain pointers into the scene, which owns the objects. They are good only until the
    // furniture is removed, three seconds after it breaks.
    struct Furniture {
        Distructible* destructible = nullptr;
        Engine::SceneObject* whole = nullptr;
        Engine::SceneObject* broken = nullptr;
        Engine::Collider* main = nullptr;
        std::vector<Engine::Rigidbody*> pieces;
    };

    // Two metres tall, standing on `base`, with three loose pieces in its broken model.
    Furniture MakeFurniture(const std::string& name, glm::vec3 base, bool explosive, glm::vec2 reward = {3, 3}) {
        Furniture f;
        Engine::SceneObject& root = scene->CreateObject(name);
        root.SetLayer(kDestructible);
        // The root sits at the middle of the two-metre box. With a base at y = 2 it is at y = 3
        // and the box spans 2 to 4.
        root.GetTransform().SetPosition(base + glm::vec3(0, 1, 0));
        auto& box = root.AddComponent<Engine::BoxCollider>();
        box.SetSize({1, 2, 0.2f});
        f.main = &box;
        f.whole = &scene->CreateObject("Whole", &root.GetTransform());
        f.broken = &scene->CreateObject("Broken", &root.GetTransform());
        // Each piece has its own collider and body, so it can fall or fly off separately once the
        // broken model is shown.
        for (float x : {-0.4f, 0.0f, 0.4f}) {
            Engine::SceneObject& piece = scene->CreateObject("Piece", &f.broken->GetTransform());
            piece.GetTransform().SetLocalPosition({x, 0.3f, 0});
            piece.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.2f));
            f.pieces.push_back(&piece.AddComponent<Engine::Rigidbody>());
        }
        f.destructible = &root.AddComponent<Distructible>();
        f.destructible->_wholeObject = f.whole;
        f.destructible->_brokenObject = f.broken;
        f.destructible->_mainColliders = {&box};
        // The range is minimum and maximum. Equal ends, as in the default of 3 and 3, make the
        // drawn amount certain.
        f.destructible->_rewardCount = reward;
        f.destructible->_rewardCanvasOffset = {0, 0.5f, 0};
        f.destructible->_useExplosiveOnDestruct = explosive;
        return f;
    }

    TNT& Crate(glm::vec3 at, const std::string& name = "Crate") {
        Engine::SceneObject& root = scene->CreateObject(name);
        root.SetLayer(kDestructible);  // caught by a neighbour's blast
        root.GetTransform().SetPosition(at);
        root.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(1));
        Engine::SceneObject& fx = scene->CreateObject("Explosion", &root.GetTransform());
        // Starts hidden, so finding it active later shows that this crate exploded.
        fx.SetActive(false);
        auto& crate = root.AddComponent<TNT>();
        crate._explosionFX = &fx;
        return crate;
    }

    Velkin::Aim& Target(glm::vec3 at, glm::vec2 reward) {
        Engine::SceneObject& object = scene->CreateObject("Target");
        object.SetLayer(kAim);
        object.GetTransform().SetPosition(at);
        auto& sphere = object.AddComponent<Engine::SphereCollider>();
        sphere.SetRadius(0.5f);
        // As a trigger it does not block bodies that pass through it.
        sphere.SetTrigger(true);
        auto& aim = object.AddComponent<Velkin::Aim>();
        aim._reward = reward;
        return aim;
    }

    // Objects already marked for destruction may still be in the scene's list, so they are left
    // out of the count.
    std::size_t Count(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& object : scene->Objects())
            if (object->Name() == name && !object->IsBeingDestroyed()) ++n;
        return n;
    }

    // Leaves out the vertical part, so falling alone gives zero.
    static float HorizontalSpeed(const Engine::Rigidbody& body) {
        const glm::vec3 v = body.Velocity();
        return glm::length(glm::vec2(v.x, v.z));
    }
    // One step of falling gives about 0.2 m/s; a scattered piece flies off far faster.
    static float Speed(const Engine::Rigidbody& body) { return glm::length(body.Velocity()); }
};

TEST_F(Destructibles, BreakingSwapsTheModelsAndOnlyWindowsOrExplosivesScatter) {
    struct Case {
        const char* name;
        bool explosive;
        bool scatters;
    };
    // The rows separate the two reasons to scatter: a window does so without the explosive flag, a
    // lamp without the flag does not, and a fence with the flag does.
    const Case cases[] = {{"Window Left", false, true}, {"Lamp", false, false}, {"Fence", true, true}};
    std::vector<Furniture> furniture;
    float x = -8;
    // x grows before it is used, which places the three at 0, 8 and 16, far enough apart that
    // one's pieces do not disturb another's.
    for (const Case& c : cases) furniture.push_back(MakeFurniture(c.name, {x += 8, 2, 10}, c.explosive));
    Frames(1);
    for (const Furniture& f : furniture) {
        EXPECT_TRUE(f.whole->ActiveSelf());
        EXPECT_FALSE(f.broken->ActiveSelf());
    }

    // Called directly instead of throwing papers, so no outside hit adds speed to the pieces.
    for (const Furniture& f : furniture) f.destructible->Distruct();
    EXPECT_EQ(Count("Shatter"), 2u) << "one shatter effect per scattering piece of furniture";
    // One short step turns the scattering push into velocity. Gravity adds only about 9.81 * 0.02
    // = 0.2 m/s, well below the 0.5 limit for pieces that just fall.
    runtime.Step(0.02f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Furniture& f = furniture[i];
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(f.destructible->IsTouched());
        EXPECT_FALSE(f.whole->ActiveSelf());
        EXPECT_TRUE(f.broken->ActiveSelf());
        EXPECT_FALSE(f.main->Enabled());
        for (const Engine::Rigidbody* piece : f.pieces) {
            if (cases[i].scatters) {
                EXPECT_GT(Speed(*piece), 1.0f);
            } else {
                EXPECT_LT(HorizontalSpeed(*piece), 0.01f) << "the pieces only fall";
                EXPECT_LT(Speed(*piece), 0.5f);
            }
        }
    }

    const Engine::Ref<Engine::SceneObject> lamp(furniture[1].destructible->GetSceneObject());
    // Together with the 0.02 s step this is 2.92 s after breaking, just short of three; the next
    // 0.2 s passes it.
    GameSeconds(2.9f);
    EXPECT_FALSE(lamp.IsEmpty());
    GameSeconds(0.2f);
    EXPECT_TRUE(lamp.IsEmpty()) << "removed three seconds after breaking";
}

TEST_F(Destructibles, TheLabelShowsTheDrawnRewardAndAnyPaperPaysItOnce) {
    // Here the ends of the range differ, so the test reads the drawn amount and holds the label
    // and the payment to it.
    Furniture f = MakeFurniture("Window", {0, 2, 10}, false, {2, 4});
    Frames(1);
    Velkin::Reward* reward = f.destructible->RewardLabel();
    ASSERT_NE(reward, nullptr);
    const int amount = reward->_reward;
    EXPECT_GE(amount, 2);
    EXPECT_LE(amount, 4);
    EXPECT_EQ(reward->_label->Text(), "+" + std::to_string(amount));
    const glm::vec3 label = reward->GetTransform().Position();
    // The base at 2 plus the height of 2 puts the top of the box at 4, and the 0.5 offset lifts
    // the label to 4.5.
    EXPECT_NEAR(glm::distance(label, glm::vec3(0, 4.5f, 10)), 0, 0.1f) << "top centre of the main collider, offset";
    EXPECT_TRUE(reward->GetTransform().IsChildOf(f.destructible->GetTransform()));

    // A paper that has already landed breaks glass all the same.
    ThrowPaper({0, 3, 6}, {0, 3, 10}).DeactivatePaper();
    // A second paper hits the same window a little to the side; the balance must still show a
    // single reward.
    ThrowPaper({0.2f, 3, 6}, {0.2f, 3, 10});
    Seconds(1.5f);
    EXPECT_TRUE(f.destructible->IsTouched());
    EXPECT_FLOAT_EQ(Money(), static_cast<float>(amount));
}

TEST_F(Destructibles, ANewspaperAndABlastOnOneDestructiblePayOnce) {
    Furniture f = MakeFurniture("Lamp", {0, 0, 10}, false, {3, 3});
    Crate({2, 1, 10});
    Frames(1);
    // Both papers reach their marks in the same physics step.
    ThrowPaper({0, 1, 7}, {0, 1, 10});
    // Starts 0.4 m further back because the crate's front is nearer. The lamp's face is at z = 9.9
    // and the crate's at 9.5, so each paper has 2.9 m to fly.
    ThrowPaper({2, 1, 6.6f}, {2, 1, 10});
    GameSeconds(1.5f);
    EXPECT_TRUE(f.destructible->IsTouched());
    // Being broken by the paper and also caught by the blast would give 6 if each paid.
    EXPECT_FLOAT_EQ(Money(), 3);
}

TEST_F(Destructibles, OnlyANewspaperSetsACrateOff) {
    TNT& first = Crate({0, 1, 10}, "First");
    TNT& second = Crate({2, 1, 10}, "Second");
    const Engine::Ref<Engine::SceneObject> firstObject(first.GetSceneObject());
    // Taken while the crate exists. The effect outlives it, so this pointer stays usable after the
    // crate has gone.
    Engine::SceneObject* firstFx = first._explosionFX.Get();
    Frames(1);

    ThrowPaper({0, 1, 7}, {0, 1, 10});
    // The crate may be gone by the end of the frame it explodes in.
    const Engine::Ref<TNT> crate(&first);
    // Emptiness is tested first, so a crate that is already destroyed is never asked whether it
    // exploded.
    auto exploded = [&] { return crate.IsEmpty() || crate->HasExploded(); };
    // Steps for at most 60 frames, one second, and stops at the frame of the explosion, so that
    // slow motion and haptics are checked while they are fresh. Calling the lambda on the spot
    // gives the assertion a single result.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60 && !exploded(); ++i) runtime.Step(VelkinTest::kFrame);
        return exploded();
    }());
    EXPECT_GT(slowMotion->SlowMotionTimer(), 0.5f) << "a short burst of slow motion";
    ASSERT_EQ(haptics->Pulses().size(), 1u);
    EXPECT_EQ(haptics->Pulses()[0].preset, Engine::HapticPreset::Medium);
    runtime.Step(VelkinTest::kFrame);
    EXPECT_TRUE(firstObject.IsEmpty()) << "the crate goes at once";
    EXPECT_TRUE(firstFx->ActiveSelf()) << "its effect stays";
    // The effect was a child of the crate and would have been destroyed with it, so it must be
    // detached first.
    EXPECT_EQ(firstFx->GetTransform().Parent(), nullptr);

    Seconds(1);
    EXPECT_FALSE(second.HasExploded()) << "a neighbour's blast does not set it off";
    EXPECT_FALSE(second._explosionFX->ActiveSelf());
}

TEST_F(Destructibles, ABlastKnocksOutLivingEnemiesWithoutPayAndPicksTargets) {
    Rider({0, 0, -30});
    Velkin::Enemy& living = Resident({0, 0, 12});
    // Taken before more residents are made, so that it stays with the living one.
    const Character livingBody = Last();
    Velkin::Enemy& knockedOut = Resident({-2, 0, 11}, "Knocked out");
    // Ten metres from the crate, while the others are about two metres away or less.
    Velkin::Enemy& far = Resident({0, 0, 20}, "Far");
    Velkin::Aim& target = Target({1, 1, 8}, {5, 5});
    TNT& crate = Crate({0, 1, 10});
    Frames(1);
    knockedOut.Death();
    int knockedOutDeaths = 0;
    // Added after the first death, so the count covers only what the blast does.
    knockedOut.OnDie.Add([&] { ++knockedOutDeaths; });

    // Set off without a paper. The deaths and the target's hit are checked before any step, so
    // they must happen within this call.
    crate.Explosion();
    EXPECT_TRUE(living.IsDead());
    EXPECT_FALSE(far.IsDead()) << "outside the radius";
    EXPECT_EQ(knockedOutDeaths, 0) << "a dead enemy is not knocked out twice";
    EXPECT_TRUE(target.IsHit());

    runtime.Step(0.02f);
    // The resident stands at z = 12 and the crate at z = 10, so away from the crate means positive
    // z.
    EXPECT_GT(livingBody.limbs[0]->Velocity().z, 1) << "thrown away from the crate";
    GameSeconds(1);
    EXPECT_FLOAT_EQ(Money(), 5) << "the target pays, the knocked-out resident does not";
}

TEST_F(Destructibles, WithoutAMainColliderTheLabelCannotBePlaced) {
    Furniture f = MakeFurniture("Lamp", {0, 0, 10}, false);
    // Emptied before the first frame, when the label would be placed from the main collider.
    f.destructible->_mainColliders.clear();
    Engine::LogCapture log;
    Frames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no main collider"), std::string::npos) << log.Errors()[0];
    // The failure is logged and no label is left behind, so users of RewardLabel must expect null.
    EXPECT_EQ(f.destructible->RewardLabel(), nullptr);
}

}  // namespace
}  // namespace EnemiesTest
