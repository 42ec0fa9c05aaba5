/*
 * Checks a container that ties one key of a key-value store to a default value and a Changed
 * callback. Two flags decide whether reads go to the store each time or use a copy, and whether
 * writes reach the store at once. The tests read and write the same keys directly in the store,
 * next to the container, to show which side holds which value. Most use the fixture's in-memory
 * stores, while the last one opens file stores twice over one folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/velkin/Fixture.h"
#include "velkin/Databases/DataContainer.h"

using Velkin::Databases::DataContainer;
using Velkin::Databases::StoreKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace VelkinTest {
namespace {

class Container : public Fixture {
protected:
    Engine::KeyValueStore& save = runtime.GetService<Engine::Stores>().Save();
    Engine::KeyValueStore& preferences = runtime.GetService<Engine::Stores>().Preferences();
};

// The base field decides whether Changed fires; the store gets every write.
TEST_F(Container, ChangedComparesWithTheLastWriteWhileTheStoreGetsEveryWrite) {
    save.SaveInt("PassedLevels", 5);
    DataContainer<int> passed("PassedLevels", 0);
    std::vector<int> heard;
    passed.Changed.Add([&](int v) { heard.push_back(v); });

    // Reading 5 leaves the base field at its default 0. That is why writing 0 next raises nothing,
    // although the value read drops from 5 to 0.
    EXPECT_EQ(passed.Value(), 5);
    passed.SetValue(0);
    EXPECT_THAT(heard, IsEmpty()) << "the base field still holds the default 0";
    EXPECT_EQ(save.LoadInt("PassedLevels", -1), 0);
    passed.SetValue(6);
    EXPECT_THAT(heard, ElementsAre(6));
    EXPECT_EQ(save.LoadInt("PassedLevels", -1), 6);
    EXPECT_EQ(passed.Value(), 6);
}

TEST_F(Container, ACallbackReadingAnAutoLoadingContainerStillSeesTheOldStoredValue) {
    DataContainer<int> money("Money", 0);
    money.SetValue(10);
    std::vector<std::pair<int, int>> heard;  // argument, value read inside
    // Added after the first write, so only the change to 25 is heard. Inside the callback the read
    // gives 10, because Changed fires before the new value is stored.
    money.Changed.Add([&](int v) { heard.emplace_back(v, money.Value()); });
    money.SetValue(25);
    EXPECT_THAT(heard, ElementsAre(std::pair(25, 10)));
    EXPECT_EQ(money.Value(), 25);
}

// IsEmpty follows the presence of the key: false before the first save, true after a write and
// false again after Clear.
TEST_F(Container, IsEmptyIsTrueWhenTheStoreHoldsTheKey) {
    DataContainer<int> reloads("ReloadsCount", 3);
    EXPECT_FALSE(reloads.IsEmpty()) << "never saved";
    EXPECT_EQ(reloads.Value(), 3);
    reloads.SetValue(4);
    EXPECT_TRUE(reloads.IsEmpty());
    reloads.Clear();
    EXPECT_FALSE(reloads.IsEmpty());
    EXPECT_FALSE(save.HasKey("ReloadsCount"));
    EXPECT_EQ(reloads.Value(), 3) << "the default again";
}

TEST_F(Container, AutoLoadingReadsTheStoreEveryTimeWithoutCaching) {
    DataContainer<int> levels("LastSceneNumber", 1);
    // Written past the container, as another holder of the same key might do; the next read must
    // show it.
    save.SaveInt("LastSceneNumber", 4);
    EXPECT_EQ(levels.Value(), 4);
    save.SaveInt("LastSceneNumber", 9);
    EXPECT_EQ(levels.Value(), 9);
}

TEST_F(Container, WithoutAutoLoadTheFirstReadLoadsAndLaterReadsUseTheCopy) {
    save.SaveInt("Key", 4);
    // The constructor does not load. Had it done so, the first read would give 4 instead of 5.
    DataContainer<int> value("Key", 1, /*autoLoad=*/false, /*autoSave=*/true);
    save.SaveInt("Key", 5);  // before the first read: still seen
    EXPECT_EQ(value.Value(), 5);
    save.SaveInt("Key", 6);
    EXPECT_EQ(value.Value(), 5);
    // An explicit Load is how the copy catches up with writes made past the container.
    value.Load();
    EXPECT_EQ(value.Value(), 6);

    value.Clear();  // the store forgets, the copy does not
    EXPECT_FALSE(save.HasKey("Key"));
    EXPECT_EQ(value.Value(), 6);
    // With the key gone, Load puts the default 1 in place of the copied 6.
    value.Load();
    EXPECT_EQ(value.Value(), 1);

    value.SetValue(8);
    EXPECT_EQ(value.Value(), 8);
    EXPECT_EQ(save.LoadInt("Key", 0), 8);
}

TEST_F(Container, WithoutAutoSaveOnlySaveWrites) {
    save.SaveInt("Key", 2);
    DataContainer<int> value("Key", 0, /*autoLoad=*/false, /*autoSave=*/false);
    // Changes only the copy in memory, so the store keeps 2.
    value.SetValue(3);
    EXPECT_EQ(save.LoadInt("Key", 0), 2);
    // Like a first-get function, the first read's load replaces a write made before it.
    EXPECT_EQ(value.Value(), 2);
    // The first read has already happened, so no later load overwrites this 4.
    value.SetValue(4);
    EXPECT_EQ(value.Value(), 4);
    EXPECT_EQ(save.LoadInt("Key", 0), 2);
    value.Save();
    EXPECT_EQ(save.LoadInt("Key", 0), 4);
}

TEST_F(Container, FloatsRoundTripAndLiveInTheStoreTheyAreGiven) {
    DataContainer<float> money("Money", 0.5f, true, true, StoreKind::Preferences);
    EXPECT_FLOAT_EQ(money.Value(), 0.5f);
    // 12.25 is exact in binary, so the round trip loses nothing.
    money.SetValue(12.25f);
    EXPECT_FLOAT_EQ(preferences.LoadFloat("Money", 0), 12.25f);
    EXPECT_FALSE(save.HasKey("Money"));
    EXPECT_FLOAT_EQ(money.Value(), 12.25f);

    int raised = 0;
    money.Changed.Add([&](float) { ++raised; });
    // NaN never equals itself, so a plain inequality test would raise Changed on both writes. The
    // expected count of 1 requires two NaNs to be treated as equal: only the step from 12.25 to
    // NaN is a change.
    money.SetValue(std::numeric_limits<float>::quiet_NaN());
    money.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(std::isnan(money.Value()));
}

// A real file store: what a container wrote is there after the stores are reopened.
TEST(ContainerOnDisk, SurvivesReopeningTheStores) {
    // Declared before both runtimes and so destroyed after them, which keeps the folder in place
    // while any store is open.
    TestSupport::TempDir data;
    {
        Engine::Runtime runtime;
        runtime.AddService<Engine::Stores>(data.Path());
        // Stops here if the store is not backed by files, since the checks after reopening would
        // then mean nothing.
        ASSERT_TRUE(runtime.GetService<Engine::Stores>().Save().IsPersistent());
        DataContainer<int> passed("PassedLevels", 0);
        DataContainer<float> money("Money", 0, true, true, StoreKind::Preferences);
        passed.SetValue(12);
        money.SetValue(3.5f);
    }
    // The first runtime ended with the block above, so these stores can learn the values only from
    // the folder.
    Engine::Runtime runtime;
    runtime.AddService<Engine::Stores>(data.Path());
    DataContainer<int> passed("PassedLevels", 0);
    DataContainer<float> money("Money", 0, true, true, StoreKind::Preferences);
    EXPECT_TRUE(passed.IsEmpty());
    EXPECT_EQ(passed.Value(), 12);
    EXPECT_FLOAT_EQ(money.Value(), 3.5f);

    // A fresh object's base field holds the default, so writing the stored value back raises
    // Changed once more.
    int raised = 0;
    passed.Changed.Add([&](int) { ++raised; });
    passed.SetValue(12);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace VelkinTest
