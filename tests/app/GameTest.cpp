#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/Game.h"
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
