#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/velkin/Gameplay/UnitsFixture.h"
#include "velkin/Gameplay/Dog.h"
#include "velkin/Gameplay/UnitHasher.h"
#include "velkin/Utilities/LazySugar.h"

namespace VelkinTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class TestHasher final : public Velkin::Gameplay::UnitHasherOf<TestEnemy> {};

class Hasher : public UnitsFixture {
protected:
    TestEnemy& Enemy(const char* name) { return UnitOf<TestEnemy>(MakeCharacter<TestEnemy>(name, {0, 0, 0})); }
};

TEST_F(Hasher, ListsTheActiveEnemiesOnlyFromTheMomentItIsCreated) {
    TestEnemy& first = Enemy("Resident");
    TestEnemy& second = Enemy("Dog");
    TestEnemy& away = Enemy("Away");
    // Switched off before the hasher exists, so the very first fill has to leave it out.
    away.GetSceneObject().SetActive(false);
    MakeCharacter<TestRider>("Rider", {0, 0, 0});

    TestHasher& hasher = scene->CreateObject("Hasher").AddComponent<TestHasher>();
    EXPECT_THAT(hasher.Enemies(), UnorderedElementsAre(&first, &second)) << "cached on creation";
}

TEST_F(Hasher, RefreshesEveryFrame) {
    TestHasher& hasher = scene->CreateObject("Hasher").AddComponent<TestHasher>();
    runtime.Step(kFrame);
    EXPECT_THAT(hasher.Enemies(), IsEmpty());

    TestEnemy& late = Enemy("Late");
    EXPECT_THAT(hasher.Enemies(), IsEmpty()) << "not before the next refresh";
    runtime.Step(kFrame);
    EXPECT_THAT(hasher.Enemies(), ElementsAre(&late));

    late.GetSceneObject().SetActive(false);
    runtime.Step(kFrame);
    EXPECT_THAT(hasher.Enemies(), IsEmpty());
}

TEST_F(Hasher, AnEnemyDestroyedAfterTheRefreshIsSkippedWhenRead) {
    TestEnemy& kept = Enemy("Kept");
    TestEnemy& gone = Enemy("Gone");
    TestHasher& hasher = scene->CreateObject("Hasher").AddComponent<TestHasher>();
    runtime.Step(kFrame);
    ASSERT_EQ(hasher.Enemies().size(), 2u);

    // The object goes at once and no step follows, so the stored list still has its entry; only
    // filtering on reading can hide it.
    Engine::DestroyImmediate(gone.GetSceneObject());
    EXPECT_THAT(hasher.Enemies(), ElementsAre(&kept));

    // The same filter applies to a list handed in from outside.
    TestEnemy& other = Enemy("Other");
    // No step may follow this call, because a refresh would replace the handed-in list with one
    // gathered from the scene.
    hasher.SetEnemies({&kept, &other});
    Engine::DestroyImmediate(kept.GetSceneObject());
    EXPECT_THAT(hasher.Enemies(), ElementsAre(&other));
}

TEST_F(Hasher, IsASceneServiceCreatedOnDemand) {
    TestEnemy& enemy = Enemy("Resident");
    TestHasher* hasher = Velkin::Utilities::LazySugar::FindLazy<TestHasher>();
    ASSERT_NE(hasher, nullptr);
    EXPECT_THAT(hasher->Enemies(), ElementsAre(&enemy));
    // A second lookup must find the hasher made by the first one instead of adding another.
    EXPECT_EQ(Velkin::Utilities::LazySugar::FindLazy<TestHasher>(), hasher);
}

TEST_F(Hasher, TheScenesListHoldsItsResidentsAndDogs) {
    auto& resident = UnitOf<Velkin::Enemy>(MakeCharacter<Velkin::Enemy>("Resident", {0, 0, 0}));
    auto& dog = UnitOf<Velkin::Gameplay::Dog>(MakeCharacter<Velkin::Gameplay::Dog>("Dog", {2, 0, 0}));
    MakeCharacter<TestRider>("Rider", {4, 0, 0});
    Velkin::UnitHasher* hasher = Velkin::Utilities::LazySugar::FindLazy<Velkin::UnitHasher>();
    ASSERT_NE(hasher, nullptr);
    // The dog is listed through its Enemy base, so the cast gives both expected pointers the same
    // type. The rider is no enemy and must be absent.
    EXPECT_THAT(hasher->Enemies(), UnorderedElementsAre(&resident, static_cast<Velkin::Enemy*>(&dog)));
}

}  // namespace
}  // namespace VelkinTest
