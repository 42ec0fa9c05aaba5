#include <gtest/gtest.h>

#include "app/CommandLine.h"

using PaperRoute::ParseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryOption) {
    const auto result = ParseCommandLine({"--headless", "--seed", "7", "--data-dir", "/tmp/d", "--content", "c",
                                          "--scene", "Level_1", "--frames", "600", "--input", "in.txt",
                                          "--screenshot", "out.png", "--levels", "3", "--autoplay", "--fps",
                                          "--scene-part", "Part_Park"});
    ASSERT_EQ(result.error, "");
    const auto& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.scene, "Level_1");
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.levels, 3);
    EXPECT_EQ(o.autoplay, PaperRoute::Options::Autoplay::Full);
    EXPECT_TRUE(o.fps);
    EXPECT_EQ(o.scenePart, "Part_Park");
}

TEST(CommandLine, NewPartTakesTheNameAndTheContentFolder) {
    const auto result = ParseCommandLine({"new-part", "Part_Market", "--content", "c"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.command, PaperRoute::Options::Command::NewPart);
    EXPECT_EQ(result.options.newPart, "Part_Market");
    EXPECT_EQ(result.options.contentDir, "c");
}

TEST(CommandLine, AValueAfterAnEqualsSignIsTheSameAsTheNextArgument) {
    const auto joined = ParseCommandLine({"--seed=11", "--data-dir=/tmp/d=x", "--frames=5", "--verbose"});
    ASSERT_EQ(joined.error, "");
    EXPECT_EQ(joined.options.seed, 11u);
    EXPECT_EQ(joined.options.dataDir, "/tmp/d=x") << "only the first '=' splits";
    EXPECT_EQ(joined.options.frames, 5);
    EXPECT_EQ(joined.options.verbosity, Engine::ConsoleVerbosity::Verbose);
    EXPECT_EQ(ParseCommandLine({"--quiet"}).options.verbosity, Engine::ConsoleVerbosity::Quiet);
    const auto check = ParseCommandLine({"check", "--content=c", "--quiet"});
    ASSERT_EQ(check.error, "");
    EXPECT_EQ(check.options.command, PaperRoute::Options::Command::Check);
    EXPECT_EQ(check.options.contentDir, "c");
    EXPECT_TRUE(ParseCommandLine({"check", "--fields"}).options.listFields);
}

TEST(CommandLine, AutoplayModes) {
    using Autoplay = PaperRoute::Options::Autoplay;
    EXPECT_EQ(ParseCommandLine({}).options.autoplay, Autoplay::Off);
    EXPECT_EQ(ParseCommandLine({"--autoplay=passive"}).options.autoplay, Autoplay::Passive);
    EXPECT_EQ(ParseCommandLine({"--autoplay=full"}).options.autoplay, Autoplay::Full);
    // Without --levels the field converts to false. Zero cannot be asked for instead, since the
    // table below expects --levels 0 to be refused.
    EXPECT_FALSE(ParseCommandLine({}).options.levels);
    const auto human = ParseCommandLine({"--autoplay=human", "--skill", "0.25"}).options;
    EXPECT_EQ(human.autoplay, Autoplay::Human);
    EXPECT_FLOAT_EQ(human.skill, 0.25f);
    // Without --skill the human mode plays at 0.5, the middle of the accepted range from 0 to 1.
    EXPECT_FLOAT_EQ(ParseCommandLine({"--autoplay=human"}).options.skill, 0.5f);
}

TEST(CommandLine, RecordReplayAndWatchOptions) {
    const auto o = ParseCommandLine({"--record", "r.txt", "--state-hash", "--watch-content", "--level-stats", "s.jsonl"}).options;
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_TRUE(o.stateHash);
    EXPECT_TRUE(o.watchContent);
    EXPECT_EQ(o.levelStats, "s.jsonl");
    EXPECT_FALSE(ParseCommandLine({}).options.stateHash);
}

TEST(CommandLine, MenuAndScreenOptions) {
    const auto o = ParseCommandLine({"--home", "--debug-overlay", "--safe-area", "80,40"}).options;
    EXPECT_TRUE(o.home);
    EXPECT_TRUE(o.debugOverlay);
    ASSERT_TRUE(o.safeArea);
    EXPECT_EQ(*o.safeArea, std::make_pair(80.0f, 40.0f));
    EXPECT_FALSE(ParseCommandLine({}).options.safeArea);
}

struct BadArgs {
    std::vector<std::string> args;
    std::string error;
};

class BadCommandLines : public ::testing::TestWithParam<BadArgs> {};

// Compares whole strings, so rewording a message in the parser means editing its row in the table
// below.
TEST_P(BadCommandLines, SayWhatIsWrongInOneLine) { EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLines,
    ::testing::Values(BadArgs{{"--fly"}, "unknown option '--fly'"},
                      BadArgs{{"--frames"}, "--frames needs a number of frames"},
                      BadArgs{{"--frames", "0"}, "--frames needs a whole number of at least 1, got '0'"},
                      BadArgs{{"--frames", "ten"}, "--frames needs a whole number of at least 1, got 'ten'"},
                      BadArgs{{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295, got '-3'"},
                      BadArgs{{"--scene", "--headless"}, "--scene needs a scene name"},
                      BadArgs{{"--screenshot"}, "--screenshot needs a file"},
                      BadArgs{{"--levels", "0"}, "--levels needs a whole number of at least 1, got '0'"},
                      BadArgs{{"--levels"}, "--levels needs a number of levels"},
                      BadArgs{{"--autoplay=fast"}, "--autoplay takes 'full', 'passive' or 'human', got 'fast'"},
                      BadArgs{{"--autoplay="}, "--autoplay takes 'full', 'passive' or 'human', got ''"},
                      BadArgs{{"--autoplayer"}, "unknown option '--autoplayer'"},
                      BadArgs{{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, got '4294967296'"},
                      BadArgs{{"--reset"}, "--reset belongs to the progress command"},
                      BadArgs{{"--skill", "1.5"}, "--skill needs a number from 0 to 1, got '1.5'"},
                      BadArgs{{"--skill", "nan"}, "--skill needs a number from 0 to 1, got 'nan'"},
                      BadArgs{{"--record"}, "--record needs a file"},
                      BadArgs{{"--autoplay", "--skill", "0.3"}, "--skill belongs to --autoplay=human"},
                      BadArgs{{"progress", "--autoplay"}, "progress takes only --reset and --data-dir, not '--autoplay'"},
                      BadArgs{{"progress", "--data-dir", "--reset"}, "--data-dir needs a directory"},
                      BadArgs{{"--scene", ""}, "--scene needs a scene name, not an empty string"},
                      BadArgs{{"\n\x1b[2J"}, "unknown option '\\x0a\\x1b[2J'"},
                      BadArgs{{"--content", ""}, "--content needs a directory, not an empty string"},
                      BadArgs{{"progress", "--data-dir", ""}, "--data-dir needs a directory, not an empty string"},
                      BadArgs{{"--scene-part"}, "--scene-part needs the name of a street part"},
                      BadArgs{{"new-part"}, "new-part needs the name of the new street part, as in 'new-part Part_Market'"},
                      BadArgs{{"new-part", "--content", "c"},
                              "new-part needs the name of the new street part, as in 'new-part Part_Market'"},
                      BadArgs{{"new-part", "Part_Market", "--headless"}, "new-part takes only --content, not '--headless'"},
                      BadArgs{{"--seed="}, "--seed needs a whole number, not an empty string"},
                      BadArgs{{"--seed=x"}, "--seed needs a whole number from 0 to 4294967295, got 'x'"},
                      BadArgs{{"--headless=yes"}, "unknown option '--headless=yes'"},
                      BadArgs{{"check", "--content"}, "--content needs a directory"},
                      BadArgs{{"check", "--headless"}, "check takes only --content, --fields and --quiet, not '--headless'"},
                      BadArgs{{"--safe-area"}, "--safe-area needs two pixel counts TOP,BOTTOM"},
                      BadArgs{{"--safe-area", "80"}, "--safe-area needs two pixel counts TOP,BOTTOM from 0 to 10000, got '80'"},
                      BadArgs{{"--safe-area", "80,-1"}, "--safe-area needs two pixel counts TOP,BOTTOM from 0 to 10000, got '80,-1'"},
                      BadArgs{{"--safe-area", "nan,4"}, "--safe-area needs two pixel counts TOP,BOTTOM from 0 to 10000, got 'nan,4'"},
                      BadArgs{{"--safe-area", "8,4,2"}, "--safe-area needs two pixel counts TOP,BOTTOM from 0 to 10000, got '8,4,2'"}));

}  // namespace

namespace {

using PaperRoute::ParseQueryString;

TEST(QueryString, ReadsThePageOptionsAsTheirCommandLineForms) {
    const auto result = ParseQueryString("autoplay&seed=1&levels=2&state-hash&scene=Level%5F2&frames=600&fps");
    ASSERT_EQ(result.error, "");
    const auto& o = result.options;
    EXPECT_EQ(o.autoplay, PaperRoute::Options::Autoplay::Full);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.levels, 2);
    EXPECT_TRUE(o.stateHash);
    EXPECT_EQ(o.scene, "Level_2");
    EXPECT_EQ(o.frames, 600);
    EXPECT_TRUE(o.fps);
    EXPECT_EQ(o.analyticsEndpoint, "");
    // An attached value stays attached; an option's next-word value follows it.
    const auto human = ParseQueryString("autoplay=human&skill=0.25");
    ASSERT_EQ(human.error, "");
    EXPECT_EQ(human.options.autoplay, PaperRoute::Options::Autoplay::Human);
    EXPECT_FLOAT_EQ(human.options.skill, 0.25f);
}

TEST(QueryString, AnalyticsEndpointAndTheProgressCommand) {
    const auto analytics = ParseQueryString("analytics=http%3A%2F%2F127.0.0.1%3A9%2Fe%3Fa%3Db&&autoplay");
    ASSERT_EQ(analytics.error, "");
    EXPECT_EQ(analytics.options.analyticsEndpoint, "http://127.0.0.1:9/e?a=b");
    EXPECT_EQ(analytics.options.autoplay, PaperRoute::Options::Autoplay::Full);
    const auto progress = ParseQueryString("progress&reset");
    ASSERT_EQ(progress.error, "");
    EXPECT_EQ(progress.options.command, PaperRoute::Options::Command::Progress);
    EXPECT_TRUE(progress.options.reset);
    EXPECT_EQ(ParseQueryString("").error, "");
}

TEST(QueryString, RefusesWhatAPageCannotAskForInOneLine) {
    const std::vector<std::pair<std::string, std::string>> pageOnly = {
        {"data-dir=/tmp", "unknown query option 'data-dir'"},  // the page chooses its own folders
        {"headless", "unknown query option 'headless'"},
        {"analytics=", "analytics needs a URL"},
    };
    for (const auto& [query, error] : pageOnly) EXPECT_EQ(ParseQueryString(query).error, error) << query;
    // A bad value is told exactly as the command line tells it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> asOnTheCommandLine = {
        {"seed=x", {"--seed", "x"}},
        {"levels", {"--levels"}},
        {"seed=1%", {"--seed", "1%"}},  // a broken escape is kept as written
        {"autoplay=fast", {"--autoplay=fast"}},
        {"reset", {"--reset"}},
    };
    for (const auto& [query, args] : asOnTheCommandLine) {
        const std::string error = ParseQueryString(query).error;
        EXPECT_NE(error, "") << query;
        EXPECT_EQ(error, ParseCommandLine(args).error) << query;
    }
}

}  // namespace
