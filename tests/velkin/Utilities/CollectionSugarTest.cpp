// Collection sugar: enumerable helpers, transform sugar and the vector component writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/physics/Rigidbody.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Utilities/EnumerableSugar.h"
#include "velkin/Utilities/TransformSugar.h"
#include "velkin/Utilities/Vector3ClassSugar.h"

using namespace Velkin::Utilities;
using ::testing::ElementsAre;

namespace VelkinTest {
namespace {

class Collections : public Fixture {};

TEST_F(Collections, NullOrEmptyLooksAtPresenceSizeAndTheFirstElementOnly) {
    int x = 1;
    const std::array<int*, 2> firstNull{nullptr, &x};
    const std::array<int*, 2> secondNull{&x, nullptr};
    const std::vector<float> zero{0};
    const std::vector<float> none;
    // A null in first place makes the whole collection count as null or empty, even with a valid
    // element after it; a null in second place goes unnoticed.
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(std::span<int* const>(firstNull)));
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(std::span<int* const>(secondNull)));
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(zero)) << "value elements are never null";
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(none));
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(static_cast<const std::vector<float>*>(nullptr)));
}

TEST_F(Collections, ADestroyedObjectInFirstPlaceIsNotNull) {
    Engine::SceneObject& o = scene->CreateObject("Gone");
    const std::vector<Engine::Ref<Engine::SceneObject>> refs{Engine::Ref<Engine::SceneObject>(&o)};
    Engine::DestroyImmediate(o);
    EXPECT_FALSE(EnumerableSugar::IsNullOrEmpty(refs));
    // A Ref that was never set counts as null, unlike one whose object has been destroyed. Callers
    // must still test such a Ref before using it.
    EXPECT_TRUE(EnumerableSugar::IsNullOrEmpty(std::vector<Engine::Ref<Engine::SceneObject>>{{}}));
}

TEST_F(Collections, RandomElementsRaiseOnEmptyCollectionsAndFavourInnerIndices) {
    int a = 0, b = 1;
    const std::vector<int*> nullFirst{nullptr, &a};
    try {
        // Raises although the second element is usable, because the guard is the same
        // first-element check as in IsNullOrEmpty.
        EnumerableSugar::GetRandomElement(nullFirst);
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "You trying to get random element from null or empty list!");
    }
    const std::array<int, 0> empty{};
    try {
        EnumerableSugar::GetRandomElement(std::span<const int>(empty));
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "You trying to get random element from null or empty array!");
    }

    EXPECT_EQ(EnumerableSugar::GetRandomElement(std::vector<int*>{&b}), &b);
    const std::vector<int> three{0, 1, 2};
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[EnumerableSugar::GetRandomElement(three)];
    // The expected shares match rounding an even spread over 0 to 2: values up to 0.5 give index
    // 0, from 0.5 to 1.5 give 1, and the rest give 2. With 4000 draws the standard deviation is
    // below 0.01, so a tolerance of 0.05 leaves ample room for chance.
    EXPECT_NEAR(counts[1] / 4000.0, 0.5, 0.05);
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.05);
    EXPECT_NEAR(counts[2] / 4000.0, 0.25, 0.05);
}

TEST_F(Collections, ShuffleRotatesLeftAndLeavesTheInputAlone) {
    const std::vector<char> list{'a', 'b', 'c', 'd'};
    EXPECT_THAT(EnumerableSugar::Shuffle(list, 1), ElementsAre('b', 'c', 'd', 'a'));
    // The offset wraps at the size: 5 on four elements acts as 5 - 4 = 1. An empty list has no
    // size to wrap by and simply comes back empty.
    EXPECT_THAT(EnumerableSugar::Shuffle(list, 5), ElementsAre('b', 'c', 'd', 'a'));
    EXPECT_THAT(EnumerableSugar::Shuffle(list, 0), ElementsAre('a', 'b', 'c', 'd'));
    EXPECT_THAT(EnumerableSugar::Shuffle(std::vector<char>{}, 3), ::testing::IsEmpty());
    EXPECT_THAT(list, ElementsAre('a', 'b', 'c', 'd'));
}

TEST_F(Collections, IndexOfSkipsButCountsNullsAndForEachReturnsItsInput) {
    int x = 0, y = 1;
    const std::vector<int*> list{&x, nullptr, &y};
    // The null at index 1 is passed over but keeps its place, so the last element is found at 2
    // and not at 1.
    EXPECT_EQ(EnumerableSugar::IndexOf(list, &y), 2);
    EXPECT_EQ(EnumerableSugar::IndexOf(std::vector<int*>{&x}, static_cast<int*>(nullptr)), -1);
    // Searching for null gives -1 even though the list holds one.
    EXPECT_EQ(EnumerableSugar::IndexOf(list, static_cast<int*>(nullptr)), -1);

    std::vector<int> numbers{1, 2, 3};
    int sum = 0;
    auto& same = EnumerableSugar::ForEach(numbers, [&](int n) { sum += n; });
    EXPECT_EQ(&same, &numbers);
    EXPECT_EQ(sum, 6);
}

TEST_F(Collections, TransformSugarListsPicksAndClearsChildrenAtOnce) {
    Engine::SceneObject& parent = scene->CreateObject("Parent");
    EXPECT_EQ(TransformSugar::GetLastChild(parent.GetTransform()), nullptr);
    Engine::SceneObject& a = scene->CreateObject("A", &parent.GetTransform());
    Engine::SceneObject& b = scene->CreateObject("B", &parent.GetTransform());
    EXPECT_THAT(TransformSugar::GetChildTransforms(parent.GetTransform()),
                ElementsAre(&a.GetTransform(), &b.GetTransform()));
    EXPECT_EQ(TransformSugar::GetLastChild(parent.GetTransform()), &b.GetTransform());

    // ClearChildren destroys both children, after which the plain references are invalid; only the
    // Refs may still be asked.
    const Engine::Ref<Engine::SceneObject> ra(&a), rb(&b);
    TransformSugar::ClearChildren(parent.GetTransform());
    EXPECT_TRUE(ra.IsEmpty());
    EXPECT_TRUE(rb.IsEmpty()) << "gone now, not at the end of the frame";
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
}

TEST_F(Collections, OneComponentWritesKeepTheOtherTwo) {
    Engine::SceneObject& parent = scene->CreateObject("Parent");
    // The parent's offset of 10 keeps world and local apart: world x 1 is local x 1 - 10 = -9, so
    // a helper that mixed up the two spaces would fail.
    parent.GetTransform().SetPosition({10, 0, 0});
    Engine::Transform& t = scene->CreateObject("T", &parent.GetTransform()).GetTransform();
    t.SetPosition({1, 2, 3});

    Vector3ClassSugar::Position(&t).SetY(3);
    EXPECT_EQ(t.Position(), glm::vec3(1, 3, 3));
    auto local = Vector3ClassSugar::LocalPosition(&t);
    EXPECT_FLOAT_EQ(local.x(), -9);
    local.SetZ(5);
    // The z write keeps x at -9 and also the y of 3 that was written through the world position.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(-9, 3, 5));

    Vector3ClassSugar::LocalEuler(&t).SetY(90);
    // The parent is not rotated, so a local turn of 90 degrees about y reads the same in world
    // space.
    EXPECT_NEAR(Vector3ClassSugar::Euler(&t).y(), 90, 1e-3f);

    try {
        // A null target raises as soon as the helper is called, before a component is read or
        // written, and the message is just the word target.
        Vector3ClassSugar::Position(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "target");
    }
    try {
        Vector3ClassSugar::Velocity(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "target");
    }
}

}  // namespace
}  // namespace VelkinTest
