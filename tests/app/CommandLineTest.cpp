#include <gtest/gtest.h>

#include "app/CommandLine.h"

using PaperRoute::ParseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryOption) {
    const auto result = ParseCommandLine({"--headless", "--seed", "7", "--data-dir", "/tmp/d", "--content", "c",
                                          "--scene", "Level_1", "--frames", "600", "--input", "in.txt",
                                          "--screenshot", "out.png"});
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
}

struct BadArgs {
    std::vector<std::string> args;
    std::string error;
};

class BadCommandLines : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadCommandLines, SayWhatIsWrongInOneLine) { EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLines,
    ::testing::Values(BadArgs{{"--fly"}, "unknown option '--fly'"},
                      BadArgs{{"--frames"}, "--frames needs a number of frames"},
                      BadArgs{{"--frames", "0"}, "--frames needs a whole number of at least 1, got '0'"},
                      BadArgs{{"--frames", "ten"}, "--frames needs a whole number of at least 1, got 'ten'"},
                      BadArgs{{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295, got '-3'"},
                      BadArgs{{"--scene", "--headless"}, "--scene needs a scene name"},
                      BadArgs{{"--screenshot"}, "--screenshot needs a file"}));

}  // namespace
