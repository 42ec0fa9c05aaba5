// What a player's progress survives at the level of the whole game: another program on the
// store, a second copy of the game, replays, planted links, outputs that cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "app/ProgressCommand.h"
#include "app/SaveNotice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Stores.h"
#include "tests/app/ShippedContent.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempDir.h"

using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

using TestSupport::kShippedContent;
using TestSupport::LockHolder;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}


class Reliability : public ::testing::Test {
protected:
    // The built-in player on level 1 until `levels` levels have ended.
    PaperRoute::Options Autoplay(long levels) {
        PaperRoute::Options options = TestSupport::ShippedHeadless(data(), "Level_1", 0);
        options.frames.reset();
        options.levels = levels;
        options.autoplay = PaperRoute::Options::Autoplay::Full;
        options.seed = 3;
        return options;
    }
    std::filesystem::path data() const { return dir / "data"; }
    std::string Progress() {
        std::string record;
        EXPECT_EQ(PaperRoute::RunProgressCommand(data(), false, record), 0);
        return record;
    }
    TestSupport::TempDir dir;
};

TEST_F(Reliability, AWinTheStoreRefusesIsKeptOutOfEveryFileShownAndReportedAtExit) {
    ASSERT_EQ(PaperRoute::RunGame(Autoplay(1)), 0);
    const std::string analyticsBefore = Read(data() / "analytics.jsonl");
    ASSERT_EQ(Count(analyticsBefore, "\"result\":\"win\""), 1);
    {
        LockHolder other(data() / "save.db");
        ASSERT_TRUE(other.Held());
        Engine::LogCapture log;
        PaperRoute::GameSession session(Autoplay(2));
        ASSERT_TRUE(session.Start());
        while (!session.Finished()) session.Step();
        // The end of the run waits for the store, then says it could not save.
        EXPECT_FALSE(session.SaveNow());
        auto* notice = session.Runtime().FindService<PaperRoute::SaveNotice>();
        ASSERT_NE(notice, nullptr);
        session.Step();
        EXPECT_TRUE(notice->Visible()) << "the player is told while progress cannot be saved";
        // Neither the levels nor the money they earned reached a file, and the analytics
        // does not tell of wins the save does not hold.
        const std::string during = Progress();
        EXPECT_THAT(during, HasSubstr("\"PassedLevels\":1,"));
        EXPECT_EQ(Count(Read(data() / "analytics.jsonl"), "\"result\":\"win\""), 1);
    }
    EXPECT_THAT(Progress(), HasSubstr("\"PassedLevels\":1,")) << "nothing half-written once the other program let go";
}

TEST_F(Reliability, ARunWhoseStoreIsFreedAgainLandsEveryWinAndExitsZero) {
    ASSERT_EQ(PaperRoute::RunGame(Autoplay(1)), 0);
    PaperRoute::GameSession session(Autoplay(2));
    ASSERT_TRUE(session.Start());
    {
        LockHolder other(data() / "save.db");
        ASSERT_TRUE(other.Held());
        while (!session.Finished()) session.Step();
    }
    EXPECT_TRUE(session.SaveNow());
    EXPECT_THAT(Progress(), HasSubstr("\"PassedLevels\":3,"));
    EXPECT_EQ(Count(Read(data() / "analytics.jsonl"), "\"result\":\"win\""), 3);
}

TEST_F(Reliability, OneWriterPerDataFolder) {
    ASSERT_EQ(PaperRoute::RunGame(Autoplay(1)), 0);
    const std::string before = Progress();
    const std::string save = Read(data() / "save.db");
    {
        // Another copy of the game has the folder (the lock is per process: a child holds it).
        int ready[2], release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            Engine::DataFolderLock lock(data());
            char byte = 0;
            if (!lock.Held() || ::write(ready[1], "x", 1) != 1 || ::read(release[0], &byte, 1) < 0) ::_exit(1);
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);

        std::string record;
        testing::internal::CaptureStderr();
        EXPECT_EQ(PaperRoute::RunProgressCommand(data(), true, record), 2) << "a reset beside a running game";
        EXPECT_EQ(PaperRoute::RunGame(Autoplay(1)), 2) << "a second game on the folder";
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(said, "in use by another copy of the game"), 2) << said;
        auto noSave = Autoplay(1);
        noSave.noSave = true;
        EXPECT_EQ(PaperRoute::RunGame(noSave), 0) << "--no-save plays on a held folder";
        EXPECT_EQ(Progress(), before);
        EXPECT_EQ(Read(data() / "save.db"), save);

        ASSERT_EQ(::write(release[1], "x", 1), 1);
        ::waitpid(child, nullptr, 0);
    }
    {
        // A reset the store refuses changes nothing in either file.
        LockHolder other(data() / "save.db");
        ASSERT_TRUE(other.Held());
        std::string record;
        testing::internal::CaptureStderr();
        EXPECT_EQ(PaperRoute::RunProgressCommand(data(), true, record), 1);
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("database is locked"));
    }
    EXPECT_EQ(Progress(), before);
    std::string record;
    ASSERT_EQ(PaperRoute::RunProgressCommand(data(), true, record), 0);
    EXPECT_THAT(record, HasSubstr("\"PassedLevels\":0,"));
    EXPECT_THAT(record, HasSubstr("\"Money\":0"));
}

TEST_F(Reliability, AReplayLeavesTheDataFolderItIsGivenAsItWas) {
    auto recordRun = Autoplay(1);
    recordRun.record = dir / "run.txt";
    ASSERT_EQ(PaperRoute::RunGame(recordRun), 0);
    const std::string save = Read(data() / "save.db"), preferences = Read(data() / "preferences.db");
    const std::string analytics = Read(data() / "analytics.jsonl");

    auto replay = TestSupport::ShippedHeadless(data(), "Level_1", 0);
    replay.frames.reset();
    replay.inputFile = dir / "run.txt";
    ASSERT_EQ(PaperRoute::RunGame(replay), 0);
    EXPECT_EQ(Read(data() / "save.db"), save);
    EXPECT_EQ(Read(data() / "preferences.db"), preferences);
    EXPECT_EQ(Read(data() / "analytics.jsonl"), analytics);
}

struct HeaderCase {
    const char* line;
    const char* said;
};

TEST_F(Reliability, AReplayHeaderRestoresOnlyWhatTheGameKeepsAsItKeepsIt) {
    const HeaderCase cases[] = {
        {"# save Injected 42", ":3: expected a save key the game keeps"},
        {"# preference Money -2147483648", ":3: expected a whole number from 0 to 2147483647 for Money"},
        {"# save LastSceneNumber 0", ":3: expected a whole number from 1 to 2147483647 for LastSceneNumber"},
        {"# save PassedLevels 99999999999", ":3: expected a whole number"},
        {"# save PassedLevels 2x", ":3: expected a whole number"},
    };
    for (const HeaderCase& c : cases) {
        const auto file = dir.Write("bad.txt", std::string("# paperroute recording\n# seed 3\n") + c.line + "\n10 tap 270 480\n");
        auto replay = TestSupport::ShippedHeadless(data(), "Level_1", 20);
        replay.inputFile = file;
        testing::internal::CaptureStderr();
        EXPECT_EQ(PaperRoute::RunGame(replay), 2) << c.line;
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(file.string() + c.said)) << c.line;
    }
    const auto file = dir.Write("ok.txt", "# paperroute recording\n# seed 3\n# preference Money 500\n10 tap 270 480\n");
    auto replay = TestSupport::ShippedHeadless(data(), "Level_1", 20);
    replay.inputFile = file;
    replay.seed = 4;
    testing::internal::CaptureStderr();
    EXPECT_EQ(PaperRoute::RunGame(replay), 2) << "a --seed the recording contradicts";
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("--seed 4 contradicts the recording, made with seed 3"));
    replay.forceSeed = true;
    EXPECT_EQ(PaperRoute::RunGame(replay), 0);
    EXPECT_FALSE(std::filesystem::exists(data() / "save.db")) << "a replay makes no store in the folder";
}

TEST_F(Reliability, ALinkPlantedInTheDataFolderIsMovedAsideAndNeverWrittenThrough) {
    ASSERT_EQ(PaperRoute::RunGame(Autoplay(1)), 0);
    // Somebody else's files, and the links that would have the game write into them.
    const auto elsewhere = dir.Write("elsewhere/notes.txt", "keep me\n");
    auto otherRun = Autoplay(1);
    otherRun.dataDir = dir / "other";
    ASSERT_EQ(PaperRoute::RunGame(otherRun), 0);
    const std::string otherPreferences = Read(dir / "other/preferences.db");
    for (const char* name : {"analytics.jsonl", "preferences.db", "preferences.db-wal", "preferences.db-shm"})
        std::filesystem::remove(data() / name);
    std::filesystem::create_symlink(elsewhere, data() / "analytics.jsonl");
    std::filesystem::create_symlink(dir / "other/preferences.db", data() / "preferences.db");

    Engine::LogCapture log;
    ASSERT_EQ(PaperRoute::RunGame(Autoplay(1)), 0);
    EXPECT_EQ(Read(elsewhere), "keep me\n");
    EXPECT_EQ(Read(dir / "other/preferences.db"), otherPreferences);
    EXPECT_FALSE(std::filesystem::is_symlink(data() / "analytics.jsonl"));
    EXPECT_FALSE(std::filesystem::is_symlink(data() / "preferences.db"));
    int moved = 0;
    for (const std::string& line : log.Errors()) moved += line.find("was a link, not the game's own file") != std::string::npos;
    EXPECT_EQ(moved, 2) << ::testing::PrintToString(log.Errors());
}

TEST_F(Reliability, OutputsNeverLandOnTheStoresAndAFailedWriteFailsTheRun) {
    ASSERT_EQ(PaperRoute::RunGame(Autoplay(1)), 0);
    const std::string save = Read(data() / "save.db");
    using Target = std::filesystem::path PaperRoute::Options::*;
    for (const Target target : {&PaperRoute::Options::record, &PaperRoute::Options::screenshot, &PaperRoute::Options::levelStats}) {
        for (const char* name : {"save.db", "preferences.db-wal", "analytics.jsonl"}) {
            auto options = TestSupport::ShippedHeadless(data(), "Level_1", 5);
            options.*target = data() / name;
            testing::internal::CaptureStderr();
            EXPECT_EQ(PaperRoute::RunGame(options), 2) << name;
            EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("the data folder's own file")) << name;
        }
    }
    EXPECT_EQ(Read(data() / "save.db"), save);

    struct Unwritable {
        Target target;
        std::filesystem::path file;
        int status;
    };
    const Unwritable cases[] = {
        {&PaperRoute::Options::record, "/dev/full", 1},
        {&PaperRoute::Options::levelStats, dir.Path(), 1},
        {&PaperRoute::Options::levelStats, dir / "missing/levels.jsonl", 1},
        {&PaperRoute::Options::levelStats, "/dev/full", 1},
    };
    for (const Unwritable& c : cases) {
        auto options = Autoplay(1);
        options.*c.target = c.file;
        Engine::LogCapture log;
        EXPECT_EQ(PaperRoute::RunGame(options), c.status) << c.file;
        EXPECT_THAT(::testing::PrintToString(log.Errors()), HasSubstr(c.file.string())) << c.file;
    }
}

}  // namespace
