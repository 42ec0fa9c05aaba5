/*
 * Checks the fingerprint of a running game's state, which covers the scene's objects and the saved
 * values. Each test takes the hash of a small scene, alters one thing and compares. Differences
 * too small to matter must leave the hash alone, while a real change in any tested part must alter
 * it.
 */
#include <gtest/gtest.h>

#include "app/StateHash.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Stores.h"

namespace {

class StateHash : public ::testing::Test {
protected:
    StateHash() {
        runtime.AddService<Engine::Stores>();
        Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Level_1");
        rider = &scene.CreateObject("Rider");
        // Parented to the rider, so the scene has a nested object as well as a root.
        hand = &scene.CreateObject("Hand", &rider->GetTransform());
        rider->GetTransform().SetLocalPosition({1, 0, 5});
    }
    std::uint64_t Hash() { return PaperRoute::StateHash(runtime); }

    Engine::Runtime runtime;
    Engine::SceneObject* rider = nullptr;
    Engine::SceneObject* hand = nullptr;
};

TEST_F(StateHash, NamesTheStateNotTheLastBitsOfAFloat) {
    const std::uint64_t start = Hash();
    EXPECT_EQ(Hash(), start);
    // A shift of 0.00001 must vanish in the rounding, while the 0.01 shift below must show.
    rider->GetTransform().SetLocalPosition({1.00001f, 0, 5});
    EXPECT_EQ(Hash(), start);
    rider->GetTransform().SetLocalPosition({1.01f, 0, 5});
    EXPECT_NE(Hash(), start);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(PaperRoute::StateHashLine(runtime).rfind("state-hash ", 0), 0u);
    EXPECT_EQ(PaperRoute::StateHashLine(runtime).size(), std::string("state-hash ").size() + 16);
}

TEST_F(StateHash, EveryPartOfTheStateCounts) {
    const std::uint64_t start = Hash();
    // Reports whether the change altered the hash, then undoes it and checks that the starting
    // hash returns. Each change is therefore measured alone, and the order of the calls below
    // doesn't matter.
    auto changes = [&](auto change, auto undo) {
        change();
        const bool changed = Hash() != start;
        undo();
        EXPECT_EQ(Hash(), start);
        return changed;
    };
    Engine::Transform& t = hand->GetTransform();
    EXPECT_TRUE(changes([&] { t.SetLocalRotation(glm::quat(glm::vec3(0, 0.1f, 0))); }, [&] { t.SetLocalRotation({1, 0, 0, 0}); }));
    EXPECT_TRUE(changes([&] { t.SetLocalScale({2, 1, 1}); }, [&] { t.SetLocalScale({1, 1, 1}); }));
    EXPECT_TRUE(changes([&] { hand->SetName("Foot"); }, [&] { hand->SetName("Hand"); }));
    auto& money = runtime.GetService<Engine::Stores>().Preferences();
    EXPECT_TRUE(changes([&] { money.SaveInt("Money", 10); }, [&] { money.DeleteKey("Money"); }));
    auto& save = runtime.GetService<Engine::Stores>().Save();
    // A key saved as 0 differs from a key that isn't there.
    EXPECT_TRUE(changes([&] { save.SaveInt("PassedLevels", 0); }, [&] { save.DeleteKey("PassedLevels"); }));
    // The same rotation written as its negative quaternion is the same state.
    EXPECT_FALSE(changes([&] { t.SetLocalRotation({-1, 0, 0, 0}); }, [&] { t.SetLocalRotation({1, 0, 0, 0}); }));
}

TEST_F(StateHash, AnObjectOnItsWayOutIsNotPartOfTheEnd) {
    const std::uint64_t start = Hash();
    Engine::SceneObject& paper = runtime.Scenes().Active().CreateObject("Paper");
    EXPECT_NE(Hash(), start);
    // No frame is stepped after this, so the object must drop out of the hash as soon as it is
    // marked for destruction.
    Engine::Destroy(paper);
    EXPECT_EQ(Hash(), start);
}

}  // namespace
