#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/Game.h"
#include "app/ProgressCommand.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::filesystem::path kContent = PAPERROUTE_SOURCE_DIR "/content";

class Game : public ::testing::Test {
protected:
    PaperRoute::Options Headless(std::string scene, long frames) {
        PaperRoute::Options options;
        options.headless = true;
        options.scene = std::move(scene);
        options.frames = frames;
        options.dataDir = dir.Path() / "data";
        options.contentDir = kContent;
        return options;
    }
    TestSupport::TempDir dir;
};

TEST_F(Game, LevelRunsAndWinsOnTheSpaceKey) {
    auto options = Headless("Level_1", 600);
    options.inputFile = dir.Write("space.txt", "100 key-down space\n101 key-up space\n");
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 0);
    EXPECT_THAT(log.Infos(), ElementsAre("GameStateLogger: OnGameRun", "GameStateLogger: OnGameWin",
                                         "GameStateLogger: OnGameFinish"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Game, BadInputScriptStopsBeforeAnythingRuns) {
    auto options = Headless("Level_1", 10);
    options.inputFile = dir.Write("bad.txt", "1 key-down space\n2 fly\n");
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 2);
    EXPECT_TRUE(log.Infos().empty());
}

TEST_F(Game, BrokenContentFailsWithOneLine) {
    std::filesystem::copy(kContent, dir.Path() / "content", std::filesystem::copy_options::recursive);
    dir.Write("content/scenes/Level_1.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    auto options = Headless("Level_1", 10);
    options.contentDir = dir.Path() / "content";
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("scenes/Level_1.json: $.objects[0].components[0].type: expected a registered component type"));
}

TEST_F(Game, UnknownStartSceneFails) {
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(Headless("Level_99", 10)), 1);
    EXPECT_THAT(log.Errors(), ElementsAre("Scene 'Level_99' couldn't be loaded because it is not in the build list."));
}

}  // namespace

namespace {

TEST_F(Game, BootOpensTheLastLevelAndAWinIsRecordedAndReported) {
    auto options = Headless("", 300);
    options.inputFile = dir.Write("space.txt", "100 key-down space\n101 key-up space\n");
    EXPECT_EQ(PaperRoute::RunGame(options), 0);

    std::string record;
    EXPECT_EQ(PaperRoute::RunProgressCommand(options.dataDir, false, record), 0);
    EXPECT_EQ(record, "{\"PassedLevels\":1,\"CompletedLevelsPerSession\":1,\"Reloads\":0,\"LastSceneNumber\":1,\"Money\":0}\n");
    EXPECT_EQ(PaperRoute::RunProgressCommand(options.dataDir, true, record), 0);
    EXPECT_EQ(record, "{\"PassedLevels\":0,\"CompletedLevelsPerSession\":0,\"Reloads\":0,\"LastSceneNumber\":1,\"Money\":0}\n");

    std::ifstream events(options.dataDir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(events, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);  // start, the win, and the leave at quit
    EXPECT_THAT(lines[0], HasSubstr(R"("event":"level_start","params":{"level_number":"1")"));
    EXPECT_THAT(lines[1], HasSubstr(R"("event":"level_finish","params":{"level_number":"1")"));
    EXPECT_THAT(lines[1], HasSubstr(R"("result":"win","time":"2","progress":"100")"));
    EXPECT_THAT(lines[2], HasSubstr(R"("progress":"leave")"));
}

}  // namespace
