#include "engine/storage/Stores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/storage/DataFolderLock.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using TestSupport::LockHolder;
using TestSupport::TempDir;

// What a file holds now, as another program would read it.
int OnDisk(const std::filesystem::path& file, const std::string& key) {
    std::string problem;
    auto copy = KeyValueStore::ReadCopy(file, problem);
    EXPECT_TRUE(copy) << problem;
    return copy ? copy->LoadInt(key, -1) : -1;
}


// A level's end: levels passed in the save, money in the preferences.
void WinALevel(Stores& stores, int passed, int money) {
    stores.Save().SaveInt("PassedLevels", passed);
    stores.Preferences().SaveInt("Money", money);
    stores.Commit();
}

TEST(Stores, ALockedStoreKeepsTheRecordInMemoryWritesNeitherFileAndLandsItWholeOnceFree) {
    TempDir dir;
    Stores stores(dir.Path());
    stores.DeferWrites();
    WinALevel(stores, 1, 196);
    ASSERT_TRUE(stores.Flush(5s));

    LockHolder other(dir / "save.db");
    ASSERT_TRUE(other.Held());
    WinALevel(stores, 2, 450);
    WinALevel(stores, 3, 701);
    EXPECT_FALSE(stores.Flush(600ms));
    EXPECT_TRUE(stores.Unsaved());
    EXPECT_THAT(stores.Problem(), ::testing::AllOf(::testing::HasSubstr("save.db"), ::testing::HasSubstr("locked")));
    // The game plays on with what it has.
    EXPECT_EQ(stores.Save().LoadInt("PassedLevels", 0), 3);
    // Neither file moved: the money did not land without the levels it was won in.
    EXPECT_EQ(OnDisk(dir / "save.db", "PassedLevels"), 1);
    EXPECT_EQ(OnDisk(dir / "preferences.db", "Money"), 196);

    other.Release();
    EXPECT_TRUE(stores.Flush(5s));
    EXPECT_FALSE(stores.Unsaved());
    EXPECT_EQ(OnDisk(dir / "save.db", "PassedLevels"), 3);
    EXPECT_EQ(OnDisk(dir / "preferences.db", "Money"), 701);
}

TEST(Stores, MarkAndLandedOrderWhatFollowsAChange) {
    TempDir dir;
    Stores stores(dir.Path());
    stores.DeferWrites();
    // Asked before the frame's change is made, as a win's analytics line may be.
    const std::uint64_t mark = stores.Mark();
    stores.Save().SaveInt("PassedLevels", 1);
    EXPECT_EQ(mark, 1u) << "the record this frame's change will be";
    LockHolder other(dir / "save.db");
    ASSERT_TRUE(other.Held());
    stores.Commit();
    EXPECT_FALSE(stores.Flush(300ms));
    EXPECT_LT(stores.Landed(), mark);
    other.Release();
    ASSERT_TRUE(stores.Flush(5s));
    EXPECT_GE(stores.Landed(), mark);
}

TEST(Stores, AClearOfEveryKeyLandsAsOneRecordWithWhatFollows) {
    TempDir dir;
    Stores stores(dir.Path());
    stores.DeferWrites();
    WinALevel(stores, 4, 900);
    stores.Save().SaveInt("Other", 5);
    stores.Commit();
    stores.Save().DeleteAll();
    stores.Save().SaveInt("PassedLevels", 0);
    ASSERT_TRUE(stores.Flush(5s));
    EXPECT_EQ(OnDisk(dir / "save.db", "PassedLevels"), 0);
    EXPECT_EQ(OnDisk(dir / "save.db", "Other"), -1);
    EXPECT_EQ(OnDisk(dir / "preferences.db", "Money"), 900);
}

// A full disk: a 1 MiB tmpfs in a mount namespace of the child's own, filled up. Needs the
// right to mount (root, as CI runs); skipped elsewhere.
TEST(Stores, AFullDiskKeepsTheRecordUntilThereIsRoom) {
    TempDir dir;
    const std::filesystem::path disk = dir / "disk";
    std::filesystem::create_directories(disk);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
            ::_exit(77);
        {
            Stores stores(disk);
            stores.DeferWrites();
            WinALevel(stores, 1, 100);
            if (!stores.Flush(5s)) ::_exit(10);
            // Fill what is left.
            {
                std::ofstream filler(disk / "filler", std::ios::binary);
                const std::string block(4096, 'x');
                while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
                }
            }
            for (int i = 0; i < 200; ++i) stores.Save().SaveInt("key-" + std::to_string(i), i);
            WinALevel(stores, 2, 300);
            if (stores.Flush(600ms)) ::_exit(11);
            if (!stores.Unsaved()) ::_exit(12);
            if (OnDisk(disk / "save.db", "PassedLevels") != 1 || OnDisk(disk / "preferences.db", "Money") != 100) ::_exit(13);
            std::filesystem::remove(disk / "filler");
            if (!stores.Flush(5s)) ::_exit(14);
            if (OnDisk(disk / "save.db", "PassedLevels") != 2 || OnDisk(disk / "preferences.db", "Money") != 300) ::_exit(15);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child crashed: " << status;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 first write, 11 landed on a full disk, 12 not told, 13 a file moved, 14 never "
                                         "landed, 15 landed wrong";
}

TEST(DataFolderLock, OneHolderAtATimeAndTheClaimEndsWithItsHolder) {
    TempDir dir;
    {
        DataFolderLock first(dir.Path());
        ASSERT_TRUE(first.Held());
        const pid_t child = ::fork();
        if (child == 0) {
            DataFolderLock second(dir.Path());
            ::_exit(!second.Held() && second.InUse() && second.Problem().find("in use") != std::string::npos ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process took a held folder";
    }
    DataFolderLock again(dir.Path());
    EXPECT_TRUE(again.Held());
}

}  // namespace
}  // namespace Engine
