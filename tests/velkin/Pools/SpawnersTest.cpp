#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/velkin/Fixture.h"
#include "velkin/Pools/CloneSpawner.h"
#include "velkin/Pools/ObjectPool.h"
#include "velkin/Pools/PrefabSpawner.h"
#include "velkin/Pools/SpawnTrigger.h"
#include "velkin/Pools/TimeSpawner.h"

using namespace Velkin;
using Velkin::Gameplay::CloneSpawner;
using Velkin::Gameplay::SpawnTrigger;
using Velkin::Gameplay::TimeSpawner;
using Velkin::Gameplay::TimeSpawnTrigger;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace VelkinTest {
namespace {

// Opens the protected trigger to the test.
class OpenTrigger : public SpawnTrigger {
public:
    using SpawnTrigger::Trigger;
};

class Spawners : public Fixture {
protected:
    Engine::SceneObject& At(const std::string& name, glm::vec3 position, Engine::Transform* parent = nullptr) {
        Engine::SceneObject& object = scene->CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }
    std::vector<std::string> ChildNames(const Engine::SceneObject& object) const {
        std::vector<std::string> names;
        for (const Engine::Transform* child : object.GetTransform().Children()) names.push_back(child->GetSceneObject().Name());
        return names;
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (const auto& object : scene->Objects())
            if (object->Name() == name && !object->IsBeingDestroyed()) ++n;
        return n;
    }
};

TEST_F(Spawners, CloneSpawnerCopiesOneOfItsChildrenBesideThemAtItsPositionUnrotated) {
    Engine::SceneObject& spawner = At("Spawner", {5, 0, 2});
    spawner.GetTransform().SetRotation(glm::quat(glm::vec3(0, 1, 0)));
    At("A", {9, 9, 9}, &spawner.GetTransform()).GetTransform().SetRotation(glm::quat(glm::vec3(1, 0, 0)));
    At("B", {7, 7, 7}, &spawner.GetTransform());
    auto& clones = spawner.AddComponent<CloneSpawner>();
    Frames(1);
    ASSERT_EQ(clones._prefabs.size(), 2u);
    EXPECT_EQ(clones._prefabs[0]->Name(), "A");

    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        Engine::SceneObject& copy = clones.Spawn();
        seen.insert(copy.Name());
        EXPECT_EQ(copy.GetTransform().Parent(), &spawner.GetTransform());
        EXPECT_LT(glm::length(copy.GetTransform().Position() - glm::vec3(5, 0, 2)), 1e-5f);
        EXPECT_LT(std::abs(std::abs(glm::dot(copy.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))) - 1), 1e-5f);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(ChildNames(spawner).size(), 42u);
    EXPECT_EQ(clones._prefabs.size(), 2u) << "copies never become templates";
}

TEST_F(Spawners, EmptySpawnersFailLoudly) {
    Engine::LogCapture log;
    auto& clones = At("Lonely", {}).AddComponent<CloneSpawner>();
    Frames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("No children in spawner!"));
    EXPECT_THROW(clones.Spawn(), Engine::Error);

    auto& prefabs = At("NoTemplates", {}).AddComponent<PrefabSpawner>();
    try {
        prefabs.Spawn();
        ADD_FAILURE() << "spawned from nothing";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "You trying to get random element from null or empty list!");
    }
}

TEST_F(Spawners, PrefabSpawnerCopiesATemplateUnderItself) {
    UseContent({{"templates/Crate.json", R"({"name": "Crate", "position": [1, 2, 3]})"}});
    auto* crate = runtime.Content()->FindTemplate("Crate");
    ASSERT_NE(crate, nullptr);
    Engine::SceneObject& spawner = At("Spawner", {0, 4, 0});
    auto& prefabs = spawner.AddComponent<PrefabSpawner>();
    prefabs._prefabs = {crate};
    Engine::SceneObject& copy = prefabs.Spawn();
    EXPECT_EQ(&copy.GetScene(), scene);
    EXPECT_EQ(copy.GetTransform().Parent(), &spawner.GetTransform());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(0, 4, 0));
}

TEST_F(Spawners, ATriggerAsksTheSpawnerBesideItAndSaysSoWhenThereIsNone) {
    Engine::SceneObject& object = At("Spawner", {});
    At("Only", {}, &object.GetTransform());
    auto& trigger = object.AddComponent<OpenTrigger>();
    Engine::LogCapture log;
    EXPECT_EQ(trigger.Trigger(), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("The spawn trigger on 'Spawner' has no spawner beside it: add a "
                                          "CloneSpawner, PrefabSpawner or ObjectPool"));

    object.AddComponent<CloneSpawner>();
    Frames(1);
    Engine::SceneObject* spawned = trigger.Trigger();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Name(), "Only");
    EXPECT_EQ(ChildNames(object).size(), 2u);
}

TEST_F(Spawners, ATriggerAlsoDrivesAnObjectPool) {
    Engine::SceneObject& object = At("Pool", {});
    Engine::SceneObject& bullet = At("Bullet", {});
    object.AddComponent<Gameplay::ObjectPool>().Init(&bullet, 2);
    auto& trigger = object.AddComponent<OpenTrigger>();
    Engine::SceneObject* first = trigger.Trigger();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(Spawners, ATimedTriggerSpawnsExactlyOnceAfterItsDelay) {
    Engine::SceneObject& object = At("Spawner", {});
    At("Egg", {}, &object.GetTransform());
    object.AddComponent<CloneSpawner>();
    auto& trigger = object.AddComponent<TimeSpawnTrigger>();
    trigger._delayBetweenSpawns = 3;
    Frames(178);
    EXPECT_EQ(CountNamed("Egg"), 1);
    Frames(4);
    EXPECT_EQ(CountNamed("Egg"), 2);
    Frames(600);
    EXPECT_EQ(CountNamed("Egg"), 2);
}

TEST_F(Spawners, ATimeSpawnerSpawnsOnTheFirstFrameThenOncePerIntervalOfGameTime) {
    struct Case {
        float timeScale;
        int frames;  // of real time
        int copies;
    };
    // Mid-interval frame counts, so a frame more or less of float time changes nothing.
    for (const Case c : {Case{1, 1, 1}, Case{1, 276, 5}, Case{0.5f, 1, 1}, Case{0.5f, 276, 3}, Case{0.5f, 552, 5}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", " << c.frames << " frames");
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        runtime.GetTime().SetTimeScale(c.timeScale);
        Engine::SceneObject& original = At("Drop", {0, -50, 0});
        Engine::SceneObject& object = At("Cloud", {1, 2, 3});
        object.GetTransform().SetRotation(glm::quat(glm::vec3(0, 0.5f, 0)));
        auto& spawner = object.AddComponent<TimeSpawner>();
        spawner.prefab = &original.GetTransform();
        spawner._delayBetweenSpawns = {1, 1};
        spawner._timeOfNextSpawn = runtime.GetTime().GameTime();  // a fresh runtime starts at 0
        Frames(c.frames);
        EXPECT_EQ(CountNamed("Drop") - 1, c.copies);
        for (const auto& copy : scene->Objects()) {
            if (copy->Name() != "Drop" || copy.get() == &original) continue;
            EXPECT_EQ(copy->GetTransform().Parent(), nullptr) << "at the scene root";
            EXPECT_LT(glm::length(copy->GetTransform().Position() - glm::vec3(1, 2, 3)), 1e-5f);
            EXPECT_LT(std::abs(std::abs(glm::dot(copy->GetTransform().Rotation(), glm::quat(glm::vec3(0, 0.5f, 0)))) - 1), 1e-5f);
        }
    }
}

}  // namespace
}  // namespace VelkinTest
