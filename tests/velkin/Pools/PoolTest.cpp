/*
 * Tests two ways of reusing objects: PoolHub, which serves timed instances for a PoolType, and
 * Gameplay::ObjectPool, which hands out a fixed ring. The fixture describes one kind with three
 * instances and a lifetime of one second. Hub tests spawn through Hub() and step frames to let
 * lifetimes run out, while the ring has to be given its prefab by Init before the first Spawn.
 */
#include <gmock/gmock.h>

#include "engine/physics/Physics.h"
#include "engine/services/DeveloperConsole.h"
#include "engine/tween/TweenService.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Pools/ObjectPool.h"
#include "velkin/Pools/PoolHub.h"
#include "velkin/Utilities/LazySugar.h"

using namespace Velkin;

namespace {

class Pools : public VelkinTest::Fixture {
protected:
    Pools() {
        runtime.AddService<Engine::TweenService>();
        // The prefab lives in a scene of its own, so it does not turn up among the objects of the
        // scene under test.
        SceneObject& root = templates.CreateObject("Spark");
        root.AddComponent<PoolMember>();
        kind.poolName = "Sparks";
        kind.prefab = Engine::Ref<PoolMember>(root.GetComponent<PoolMember>());
        kind.size = 3;
        kind.lifetime = 1;
    }
    using SceneObject = Engine::SceneObject;

    // Gives a hub even in tests that placed none; where one was placed, that one is found.
    PoolHub& Hub() { return *Utilities::LazySugar::FindLazy<PoolHub>(); }
    std::size_t InstancesUnder(const SceneObject& pool) const { return pool.GetTransform().ChildCount(); }

    Engine::Scene templates{"Templates"};
    PoolType kind;
};

TEST_F(Pools, GrowByOneWhenEmptyAndReturnAfterTheLifetimeFirstInFirstOut) {
    std::vector<Engine::Ref<SceneObject>> out;
    for (int i = 0; i < 4; ++i) out.emplace_back(Hub().Spawn(kind, {float(i), 0, 0}));
    // The pool is the hub's first child, and the instances are in turn children of the pool's
    // object.
    Pool& pool = *Hub().GetSceneObject().GetTransform().Child(0).GetSceneObject().GetComponent<Pool>();
    EXPECT_EQ(pool.GetSceneObject().Name(), "Sparks");
    EXPECT_EQ(InstancesUnder(pool.GetSceneObject()), 4u) << "three built up front, one grown";
    for (const auto& o : out) EXPECT_TRUE(o->ActiveSelf());
    EXPECT_FLOAT_EQ(out[2]->GetTransform().Position().x, 2);

    // At 60 frames a second, 59 frames stop just short of the lifetime and the next 2 pass it, so
    // rounding at the exact boundary cannot matter.
    Frames(59);
    EXPECT_TRUE(out[0]->ActiveSelf());
    Frames(2);
    for (const auto& o : out) EXPECT_FALSE(o->ActiveSelf()) << "back in the pool after one second";
    EXPECT_EQ(pool.IdleCount(), 4u);
    EXPECT_EQ(&Hub().Spawn(kind, {}), out[0].Get()) << "the first returned is reused first";
    EXPECT_EQ(Hub().PoolTypes().size(), 1u) << "the pool is created once";
}

TEST_F(Pools, TimeScaleZeroKeepsInstancesOut) {
    SceneObject& spark = Hub().Spawn(kind, {});
    runtime.GetTime().SetTimeScale(0);
    // Ten seconds of real time, but none of game time, which is what the lifetime is counted in.
    Frames(600);
    EXPECT_TRUE(spark.ActiveSelf());
}

TEST_F(Pools, AHandPlacedPoolFillsWhenTheHubIsCreatedAndTheHubMakesItsOwnForTheSameKind) {
    SceneObject& placed = scene->CreateObject("Placed");
    Pool& manual = placed.AddComponent<Pool>();
    manual._poolType = Engine::Ref<PoolType>(kind);
    SceneObject& hubObject = scene->CreateObject("Hub");
    {
        Engine::Scene::HookHold hold(*scene);  // the editor sets the field before the hub runs
        hubObject.AddComponent<PoolHub>()._manualPools.emplace_back(manual);
    }
    // The hold kept the hub's creation hooks from running, so they are run here, once _manualPools
    // is filled.
    scene->AwakenSubtree(hubObject);
    EXPECT_EQ(InstancesUnder(placed), 3u);
    Hub().Spawn(kind, {});
    EXPECT_EQ(InstancesUnder(placed), 3u) << "the hand-placed pool is not the hub's";
    EXPECT_EQ(hubObject.GetTransform().ChildCount(), 1u);
}

TEST_F(Pools, WatchListCountsIdleInstances) {
    auto& console = runtime.AddService<Engine::DeveloperConsole>();
    Hub().Spawn(kind, {});
    Frames(2);
    ASSERT_NE(console.Find("Pool objects affected"), nullptr);
    // One of the three instances is out, so the idle count comes first and the total second.
    EXPECT_EQ(*console.Find("Pool objects affected"), "2 / 3");
}

TEST_F(Pools, RingHandsOutInRotationWithStillBodies) {
    Engine::RegisterPhysicsTypes(runtime.Types());
    runtime.AddService<Engine::PhysicsService>();
    SceneObject& prefab = templates.CreateObject("Crate");
    prefab.AddComponent<Engine::Rigidbody>();
    auto& ring = scene->CreateObject("Ring").AddComponent<Gameplay::ObjectPool>();
    // Caught by hand because the message is checked as well as the type.
    try {
        ring.Spawn();
        FAIL() << "spawned before Init";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "Object pool isn't initialized!");
    }
    ring.Init(&prefab, 2);
    SceneObject& a = ring.Spawn();
    SceneObject& b = ring.Spawn();
    EXPECT_NE(&a, &b);
    // Gives the body a speed to lose. With a ring of 2 the third Spawn comes round to this object
    // although it was never handed back, and must stop it.
    a.GetComponent<Engine::Rigidbody>()->SetVelocity({5, 0, 0});
    EXPECT_EQ(&ring.Spawn(), &a);
    EXPECT_EQ(a.GetComponent<Engine::Rigidbody>()->Velocity(), glm::vec3(0));
    EXPECT_EQ(&ring.Spawn(), &b);
}

}  // namespace
