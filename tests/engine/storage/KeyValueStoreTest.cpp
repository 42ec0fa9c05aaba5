#include "engine/storage/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using TestSupport::TempDir;

// Binary mode keeps the bytes exact for comparing. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Looks only at the folder itself, not below it, and throws if the folder does not exist.
std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(entry.path());
    return out;
}

// The same behaviour is expected of a file-backed store and an in-memory one.
class StoreBehaviour : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        store_ = GetParam() ? KeyValueStore::Open(dir_ / "save.db") : KeyValueStore::InMemory();
        // Open can fall back to memory, so without this check the file variant could pass without
        // ever using a file.
        ASSERT_EQ(store_->IsPersistent(), GetParam());
    }
    // Each behaviour test thereby also requires that nothing was logged as an error. This runs
    // before the store is destroyed, so messages from closing it are not covered.
    void TearDown() override { EXPECT_THAT(log_.Errors(), IsEmpty()); }

    // Members are destroyed in reverse order: the store closes first, while its folder and the log
    // capture still exist.
    TempDir dir_;
    LogCapture log_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreBehaviour, ValuesSavedTogetherAreAllThereAndReplaceTheirKeys) {
    store_->SaveFloat("b", 1.5f);
    const std::pair<std::string_view, int> values[] = {{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_TRUE(store_->SaveIntsTogether(values));
    EXPECT_EQ(store_->LoadInt("a", 0), 3) << "a later pair wins";
    EXPECT_EQ(store_->LoadInt("b", 0), 2);
    EXPECT_EQ(store_->LoadFloat("b", -1), -1) << "the type was replaced";
    if (!GetParam()) return;
    store_.reset();
    const auto reopened = KeyValueStore::Open(dir_ / "save.db");
    EXPECT_EQ(reopened->LoadInt("a", 0), 3);
    EXPECT_EQ(reopened->LoadInt("b", 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Backings, StoreBehaviour, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(StoreBehaviour, ValuesRoundTripExactly) {
    // Keys that would break SQL built from strings, an empty key, and non-ASCII.
    const std::vector<std::string> keys = {"coins", "", "it's", "a\"b;DROP TABLE entries;--", "höchster Stand"};
    // Paired with the keys by index, so both lists need the same length. None of them is 7, the
    // default used below, so a lost value cannot pass for a stored one.
    const std::vector<int> ints = {0, -1, 42, INT_MAX, INT_MIN};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store_->SaveInt(keys[i], ints[i]);
        EXPECT_EQ(store_->LoadInt(keys[i], 7), ints[i]) << "key '" << keys[i] << "'";
    }
    for (float value : {0.25f, -0.0f, 1e-38f, 3.4e38f, std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        store_->SaveFloat("volume", value);
        float loaded = store_->LoadFloat("volume", 7.0f);
        EXPECT_EQ(loaded, value);
        // -0.0f equals 0.0f under ==, so only the sign bit tells whether the minus was kept.
        EXPECT_EQ(std::signbit(loaded), std::signbit(value));
    }
    // NaN does not equal itself, hence isnan. SQLite turns a NaN bound as a real into NULL, so the
    // store has to keep it from looking like a missing value.
    store_->SaveFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store_->LoadFloat("volume", 7.0f)));
    EXPECT_TRUE(store_->HasKey("volume"));
}

TEST_P(StoreBehaviour, MissingKeyGivesTheDefault) {
    EXPECT_EQ(store_->LoadInt("missing", 5), 5);
    EXPECT_EQ(store_->LoadFloat("missing", 0.5f), 0.5f);
    EXPECT_FALSE(store_->HasKey("missing"));
}

TEST_P(StoreBehaviour, ReadingAsTheOtherTypeGivesTheDefaultAndSavingReplacesTheType) {
    store_->SaveInt("best", 3);
    // The key exists but holds an int, so the default comes back and not 3.0f; HasKey does not
    // look at the type.
    EXPECT_EQ(store_->LoadFloat("best", 9.5f), 9.5f);
    EXPECT_TRUE(store_->HasKey("best"));

    store_->SaveFloat("best", 2.0f);  // integral on purpose: must stay a float, not become 2
    EXPECT_EQ(store_->LoadInt("best", 9), 9);
    EXPECT_EQ(store_->LoadFloat("best", 9.5f), 2.0f);

    store_->SaveInt("best", 4);
    EXPECT_EQ(store_->LoadInt("best", 9), 4);
    EXPECT_EQ(store_->LoadFloat("best", 9.5f), 9.5f);
}

TEST_P(StoreBehaviour, DeleteKeyAndDeleteAll) {
    store_->SaveInt("level", 1);
    store_->SaveInt("level1", 2);
    store_->SaveFloat("Level", 3.0f);

    store_->DeleteKey("level");
    // Deleting a key that was never saved must pass quietly; TearDown would catch an error line.
    store_->DeleteKey("never-saved");
    EXPECT_FALSE(store_->HasKey("level"));
    EXPECT_EQ(store_->LoadInt("level", -1), -1);
    EXPECT_TRUE(store_->HasKey("level1"));  // neither prefixes nor case match other keys
    EXPECT_TRUE(store_->HasKey("Level"));

    store_->DeleteAll();
    EXPECT_FALSE(store_->HasKey("level1"));
    EXPECT_FALSE(store_->HasKey("Level"));
    store_->SaveInt("level", 8);  // still usable afterwards
    EXPECT_EQ(store_->LoadInt("level", -1), 8);
}

TEST(KeyValueStore, ValuesAndDeletionsPersistAcrossReopen) {
    TempDir dir;
    LogCapture log;
    // Neither folder exists yet, so Open has to create both.
    const auto file = dir / "nested/deeper/save.db";
    {
        auto store = KeyValueStore::Open(file);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->File(), file);
        store->SaveInt("coins", 120);
        store->SaveFloat("volume", 0.75f);
        store->SaveInt("gone", 1);
        // Saved and deleted in the same session; the reopened store must not bring it back.
        store->DeleteKey("gone");
    }
    auto store = KeyValueStore::Open(file);
    EXPECT_EQ(store->LoadInt("coins", 0), 120);
    EXPECT_EQ(store->LoadFloat("volume", 0.0f), 0.75f);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_THAT(log.Errors(), IsEmpty());
    // A normal reopen must not take its own file for an unreadable one.
    EXPECT_THAT(SetAsideFiles(file.parent_path()), IsEmpty());
}

TEST(KeyValueStore, TwoStoresInOneDirectoryAreIndependent) {
    TempDir dir;
    auto save = KeyValueStore::Open(dir / "save.db");
    auto prefs = KeyValueStore::Open(dir / "prefs.db");
    save->SaveInt("coins", 5);
    EXPECT_FALSE(prefs->HasKey("coins"));
}

// The process is killed the moment it has reported a write as done: no destructor, no
// close, no checkpoint. Every write it reported must be there when the file is reopened.
TEST(KeyValueStore, WriteSurvivesTheProcessBeingKilledRightAfterItReturns) {
    TempDir dir;
    const auto file = dir / "save.db";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);

    // The parent forks before it opens any store, because an SQLite connection must not be carried
    // across a fork.
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(pipeFds[0]);
        auto store = KeyValueStore::Open(file);
        // There is no way out of this loop but the kill or a failed pipe write, so the child never
        // reaches the rest of the test.
        for (int i = 1;; ++i) {
            store->SaveInt("counter", i);
            store->SaveFloat("last", static_cast<float>(i));
            // The number is sent only after both saves have returned, which makes whatever the
            // parent reads a lower bound for what must be on disk.
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end, so if the child dies early the read returns 0 and
    // the assert fails instead of waiting forever.
    int reported = 0;
    while (reported < 200) ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone, and its file locks with it, before the store is opened
    // again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);
    // An exit through the child's own _exit(1) would mean that the pipe broke and the kill was
    // never put to the test.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended otherwise: " << status;
    // The commits live only in the write-ahead log at this point; reopening must replay it.
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    // At least, not equal: the child runs on between its last report that was read and the kill.
    // With 200 reported, the file may well hold 230.
    EXPECT_GE(store->LoadInt("counter", 0), reported);
    EXPECT_GE(store->LoadFloat("last", 0.0f), static_cast<float>(reported));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

struct UnreadableCase {
    const char* name;
    // Writes the case's unusable file at the given path, in a folder that already exists.
    void (*make)(const std::filesystem::path& file);
    friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }
};

void MakeGarbage(const std::filesystem::path& file) {
    std::string bytes(5000, '\0');
    // A fixed pattern, the same on every run. It starts with the bytes 13 and 151, which is not
    // how an SQLite file begins.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    WriteBytes(file, bytes);
}

// The store is closed on return, so the callers below can cut a file that nobody has open. 500
// keys spread the data over several pages.
void MakeStoreWithKeys(const std::filesystem::path& file) {
    auto store = KeyValueStore::Open(file);
    for (int i = 0; i < 500; ++i) store->SaveInt("key-" + std::to_string(i), i);
}

void MakeTruncatedToHalf(const std::filesystem::path& file) {
    MakeStoreWithKeys(file);
    // The header survives, but pages it accounts for are gone, so looking at the start of the file
    // is not enough to find the damage.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

void MakeTruncatedInsideTheHeader(const std::filesystem::path& file) {
    MakeStoreWithKeys(file);
    // An SQLite header is 100 bytes long, so 60 ends inside it.
    std::filesystem::resize_file(file, 60);
}

// A valid database of some other program, with a table of the same name.
void MakeForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns only from this helper; the calling test records the failure and
    // carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE entries(id INTEGER PRIMARY KEY, note TEXT);"
                               "INSERT INTO entries(note) VALUES('someone else''s data')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Our application id on a table this code cannot read: the layout check must come before
// anything writes to the file (the switch to a write-ahead log rewrites its header).
void MakeOurIdWithAnotherLayout(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA application_id=1347572566; CREATE TABLE entries(id INTEGER PRIMARY KEY, note TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile,
                         ::testing::Values(UnreadableCase{"Garbage", MakeGarbage},
                                           UnreadableCase{"TruncatedToHalf", MakeTruncatedToHalf},
                                           UnreadableCase{"TruncatedInsideTheHeader", MakeTruncatedInsideTheHeader},
                                           UnreadableCase{"ForeignDatabase", MakeForeignDatabase},
                                           UnreadableCase{"OurIdWithAnotherLayout", MakeOurIdWithAnotherLayout}),
                         [](const auto& info) { return info.param.name; });

TEST_P(UnreadableFile, IsMovedAsideUntouchedAndAFreshStoreStarts) {
    TempDir dir;
    const auto file = dir / "save.db";
    GetParam().make(file);
    // Taken before Open, so that any byte changed while the file is examined shows up in the
    // comparison below.
    const std::string original = ReadBytes(file);

    LogCapture log;
    auto store = KeyValueStore::Open(file);

    auto aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    // regex_match needs the whole name to fit: the old name, the marker, eight digits, a dash and
    // six digits, with nothing after them.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(save\.db\.unreadable-\d{8}-\d{6})")))
        << aside[0];
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of binary bytes.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the set-aside file was changed";
    // One line has to name both the old and the new path, so the reader of the log can find the
    // moved file.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("'" + file.string() + "'"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("'" + aside[0].string() + "'"));

    ASSERT_TRUE(store->IsPersistent());
    // Some of the damaged files did contain key-1; the fresh store must not have picked up
    // anything from them.
    EXPECT_FALSE(store->HasKey("key-1"));
    store->SaveInt("coins", 3);
    // The store is closed before the file is opened again, and the log is cleared of the expected
    // error, so the last check sees only the second opening.
    store.reset();
    log.Clear();
    EXPECT_EQ(KeyValueStore::Open(file)->LoadInt("coins", 0), 3);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

// Reading a copy changes nothing on disk, whatever is found there.
TEST_P(UnreadableFile, ReadingACopySaysWhyAndLeavesItAlone) {
    TempDir dir;
    const auto file = dir / "save.db";
    GetParam().make(file);
    const std::string original = ReadBytes(file);
    std::string problem;
    // Null together with a filled-in problem is how ReadCopy reports failure; unlike Open, it
    // gives no replacement store.
    EXPECT_EQ(KeyValueStore::ReadCopy(file, problem), nullptr);
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(ReadBytes(file) == original);
    EXPECT_THAT(SetAsideFiles(dir.Path()), IsEmpty());
}

TEST(KeyValueStore, ReadingACopyOfAMissingStoreCreatesNothing) {
    TempDir dir;
    std::string problem;
    auto copy = KeyValueStore::ReadCopy(dir / "none" / "save.db", problem);
    // A missing store is not a failure: the result is an empty store in memory, and not even the
    // folder is created.
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsPersistent());
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));

    MakeStoreWithKeys(dir / "save.db");
    copy = KeyValueStore::ReadCopy(dir / "save.db", problem);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LoadInt("key-7", 0), 7);
    copy->SaveInt("key-7", 70);  // in memory only
    // Opens the real file to show that the 70 saved in the copy did not reach it.
    EXPECT_EQ(KeyValueStore::Open(dir / "save.db")->LoadInt("key-7", 0), 7);
}

TEST(KeyValueStore, AnEmptyFileIsAFreshStoreNotAnUnreadableOne) {
    TempDir dir;
    // SQLite itself accepts a file of zero bytes as a new database, so this must not land among
    // the damaged ones.
    WriteBytes(dir / "save.db", "");
    LogCapture log;
    auto store = KeyValueStore::Open(dir / "save.db");
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_THAT(SetAsideFiles(dir.Path()), IsEmpty());
}

TEST(KeyValueStore, UnwritableDirectoryFallsBackToMemoryWithOneErrorLine) {
    TempDir dir;
    // A regular file stands where a folder is needed, so creating the path fails even for a user
    // with full rights.
    WriteBytes(dir / "blocker", "a regular file where a directory is needed");
    const auto file = dir / "blocker/paperroute/save.db";

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_FALSE(store->IsPersistent());
    // The store still gives the path it was asked for, though nothing is kept there.
    EXPECT_EQ(store->File(), file);
    store->SaveInt("coins", 9);
    EXPECT_EQ(store->LoadInt("coins", 0), 9);
    // Only the failed opening is logged; the later save goes to memory without a complaint of its
    // own.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("'" + file.string() + "'"));
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a regular file where a directory is needed");
}

TEST(KeyValueStore, AStoreFileThatIsADirectoryFallsBackToMemoryAndIsNotMoved) {
    TempDir dir;
    // This path cannot be opened as a file at all, which is a different case from unreadable
    // content: moving it aside would displace somebody's folder.
    std::filesystem::create_directories(dir / "save.db");
    LogCapture log;
    auto store = KeyValueStore::Open(dir / "save.db");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "save.db"));
    EXPECT_THAT(SetAsideFiles(dir.Path()), IsEmpty());
}

TEST(KeyValueStore, WritesAfterTheFileIsRemovedAreLoggedNotThrown) {
    TempDir dir;
    auto store = KeyValueStore::Open(dir / "data/save.db");
    store->SaveInt("coins", 1);
    // On POSIX systems files can be removed while they are open, and writes through the open
    // handles may still succeed. The store has to notice that such a save would be lost.
    std::filesystem::remove_all(dir / "data");

    LogCapture log;
    EXPECT_NO_THROW(store->SaveInt("coins", 2));
    EXPECT_EQ(store->LoadInt("coins", 0), 2);  // the session goes on with what it has
    EXPECT_NO_THROW(store->DeleteAll());
    // One line each for SaveInt and DeleteAll; the load between them adds none.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("could not save 'coins' in '" + (dir / "data/save.db").string() + "'"));
    EXPECT_THAT(log.Errors()[1], HasSubstr("could not delete all keys"));
}

// A full disk, made real for one child process by a file size limit.
TEST(KeyValueStore, WritesOnAFullDiskAreLoggedAndEarlierValuesStayReadable) {
    TempDir dir;
    const auto file = dir / "save.db";
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child leaves only through _exit, which skips destructors and exit handlers, so it does
    // not tear down the TempDir it shares with the parent or run the rest of the test program.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // get EFBIG from write() instead of being killed
        LogCapture log;
        auto store = KeyValueStore::Open(file);
        store->SaveInt("coins", 7);
        // The limit is the log's size after the first save, so what is already written fits and
        // the log cannot grow any further. It is set only now because the store must open and save
        // once without trouble.
        const auto limit = static_cast<rlim_t>(std::filesystem::file_size(file.string() + "-wal"));
        rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(10);
        // Stops at the first logged error; 50 saves are the upper bound in case none comes.
        for (int i = 0; i < 50 && log.Errors().empty(); ++i) store->SaveInt("key-" + std::to_string(i), i);
        // Test assertions made in the child would not reach the parent, so each failure gets its
        // own exit code, explained in the message at the end.
        if (log.Errors().empty()) ::_exit(11);
        if (log.Errors()[0].find("could not save 'key-") == std::string::npos) ::_exit(12);
        if (store->LoadInt("coins", 0) != 7) ::_exit(13);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself, so a death by signal is
    // ruled out first.
    ASSERT_TRUE(WIFEXITED(status)) << "child crashed: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setrlimit, 11 no error logged, 12 wrong line, 13 value lost";
}

}  // namespace
}  // namespace Engine
