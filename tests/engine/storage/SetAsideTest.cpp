/*
 * Checks how a file is moved out of the way: SetAsideName builds the new name from path, time and
 * a count, and SetAside renames the file on disk, with its -wal log, to a name not yet taken. A
 * fixed time makes the names predictable.
 */
#include "engine/storage/SetAside.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace Engine {
namespace {

using TestSupport::TempDir;

std::tm At20261222_193012() {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 22;
    time.tm_hour = 19;
    time.tm_min = 30;
    time.tm_sec = 12;
    return time;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SetAside, NameKeepsDateAndTimeAndCountsFromTwo) {
    const std::filesystem::path file = "/data/save.db";
    EXPECT_EQ(SetAsideName(file, At20261222_193012(), 1), "/data/save.db.unreadable-20261222-193012");
    EXPECT_EQ(SetAsideName(file, At20261222_193012(), 2), "/data/save.db.unreadable-20261222-193012-2");
}

TEST(SetAside, NeverReplacesAnEarlierSetAsideFileAndTakesTheLogAlong) {
    TempDir dir;
    const auto file = dir / "save.db";
    // Occupies the name for count 1, which forces SetAside on to count 2. Each temporary stream
    // closes at the end of its statement, so the text is written out before the move.
    std::ofstream(dir / "save.db.unreadable-20261222-193012") << "earlier";
    std::ofstream(file) << "now";
    std::ofstream(file.string() + "-wal") << "log";

    std::error_code error;
    auto aside = SetAside(file, At20261222_193012(), error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(aside, dir / "save.db.unreadable-20261222-193012-2");
    EXPECT_EQ(Read(aside), "now");
    EXPECT_EQ(Read(aside.string() + "-wal"), "log");
    EXPECT_EQ(Read(dir / "save.db.unreadable-20261222-193012"), "earlier");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
}

TEST(SetAside, MissingFileReportsAnError) {
    TempDir dir;
    std::error_code error;
    EXPECT_TRUE(SetAside(dir / "none.db", At20261222_193012(), error).empty());
    EXPECT_TRUE(error);
}

}  // namespace
}  // namespace Engine
