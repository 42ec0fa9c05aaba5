/*
 * Checks an event log that is written as one JSON object per line. Events are reported first and
 * reach the file when Send is called, so the tests report, send and then read the file back from
 * disk. They also cover a file whose last line was cut off and a path that cannot be created,
 * where the trouble must show up as a single logged error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/core/Serialization.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {

// A last line without a line break is still returned, which the torn-line test relies on. A file
// that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LocalAnalytics, SentEventsAreOneOrderedJsonObjectPerLine) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "data" / "analytics.jsonl";
    {
        LocalAnalytics analytics(file);
        analytics.ReportEvent("level_start", {{"level_number", "1"}, {"game_mode", "classic"}, {"a", "x\"y"}});
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before Send";
        analytics.Send();
        ASSERT_EQ(Lines(file).size(), 1u) << "written before Send returns";
    }
    // ordered_json keeps keys as they stand in the file, so the dump below also checks the order
    // of the parameters.
    const auto event = nlohmann::ordered_json::parse(Lines(file)[0]);
    EXPECT_EQ(event["event"], "level_start");
    EXPECT_EQ(event["params"].dump(), R"({"level_number":"1","game_mode":"classic","a":"x\"y"})");
    const std::string time = event["time"];
    // Twenty characters ending in Z is the length of a UTC time to the second,
    // YYYY-MM-DDTHH:MM:SSZ.
    EXPECT_EQ(time.size(), 20u);
    EXPECT_EQ(time.back(), 'Z');
}

TEST(LocalAnalytics, ATornLastLineIsKeptAndTheNextEventStartsAFreshLine) {
    TestSupport::TempDir dir;
    // The text ends in the middle of an object with no line break, so a plain append would glue
    // the next event onto it.
    const auto file = dir.Write("analytics.jsonl", "{\"event\": \"level_start\"}\n{\"event\": \"level_fin");
    LogCapture log;
    LocalAnalytics analytics(file);
    analytics.ReportEvent("level_finish", {{"result", "win"}});
    analytics.Send();
    analytics.ReportEvent("level_start", {});
    analytics.Send();
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"event\": \"level_start\"}");
    EXPECT_EQ(lines[1], "{\"event\": \"level_fin") << "the torn line is never rewritten";
    EXPECT_THAT(lines[2], HasSubstr("\"level_finish\""));
    EXPECT_THAT(lines[3], HasSubstr("\"level_start\""));
    EXPECT_EQ(log.Errors().size(), 1u) << "reported once";
}

TEST(LocalAnalytics, AnUnwritableFileDropsEventsWithOneLine) {
    TestSupport::TempDir dir;
    // A regular file in the folder's place makes creating the path fail whatever rights the user
    // running the test has.
    dir.Write("blocker", "a file where a folder should be");
    LogCapture log;
    LocalAnalytics analytics(dir.Path() / "blocker" / "analytics.jsonl");
    for (int i = 0; i < 3; ++i) {
        analytics.ReportEvent("e", {});
        analytics.Send();
    }
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
