#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ContentWatcher.h"
#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Stores.h"
#include "tests/support/TempDir.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class Watch : public ::testing::Test {
protected:
    // The whole content folder is copied because Edit writes into it, and the source tree must
    // stay as it is.
    Watch() {
        std::filesystem::copy(PAPERROUTE_SOURCE_DIR "/content", dir / "c", std::filesystem::copy_options::recursive);
        options.headless = true;
        options.scene = "Level_1";
        options.dataDir = dir / "data";
        options.contentDir = dir / "c";
        options.watchContent = true;
    }
    std::string Read(const std::string& file) {
        std::ifstream in(dir / "c" / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A save is seen by its size or its time; the edits here change the size.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string s = Read(file);
        // Only the first match is replaced. If the text is not in the file, find gives npos and
        // replace throws std::out_of_range, which fails the test.
        s.replace(s.find(from), from.size(), to);
        dir.Write("c/" + file, s);
    }
    TestSupport::TempDir dir;
    PaperRoute::Options options;
};

TEST_F(Watch, ASavedEditReloadsTheSceneAndKeepsProgress) {
    PaperRoute::GameSession session(options);
    ASSERT_TRUE(session.Start());
    for (int i = 0; i < 30; ++i) session.Step();
    // The same reference is read again after the reload, so the store has to outlive the scene.
    auto& money = session.Runtime().GetService<Engine::Stores>().Preferences();
    money.SaveInt("Money", 77);
    ASSERT_NE(session.Runtime().Scenes().FindObject("Sun"), nullptr);
    EXPECT_FALSE(session.GetContentWatcher()->CheckNow());  // nothing saved yet

    Edit("scenes/Level_1.json", "\"name\": \"Sun\"", "\"name\": \"Evening Sun\"");
    Engine::LogCapture log;
    EXPECT_TRUE(session.GetContentWatcher()->CheckNow());
    EXPECT_EQ(session.Runtime().Scenes().Active().Name(), "Level_1");
    // The new name contains the old one, so this check relies on FindObject matching whole names.
    EXPECT_EQ(session.Runtime().Scenes().FindObject("Sun"), nullptr);
    EXPECT_NE(session.Runtime().Scenes().FindObject("Evening Sun"), nullptr);
    EXPECT_EQ(money.LoadInt("Money", 0), 77);
    EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
    for (int i = 0; i < 30; ++i) session.Step();  // and it plays on
    EXPECT_EQ(session.GetContentWatcher()->Reloads(), 1);
}

TEST_F(Watch, ABrokenEditKeepsTheRunningSceneAndSaysWhyOnce) {
    PaperRoute::GameSession session(options);
    ASSERT_TRUE(session.Start());
    session.Step();
    // Kept only to compare addresses: the active scene must still be this very object after the
    // failed reload.
    const Engine::Scene* running = &session.Runtime().Scenes().Active();
    // The result is still valid JSON. The fault is the word given as the layer, so the error
    // points at a place under $.objects.
    Edit("scenes/Level_1.json", "\"name\": \"Sun\"", "\"name\": \"Sun\", \"layer\": \"high\"");
    Engine::LogCapture log;
    EXPECT_FALSE(session.GetContentWatcher()->CheckNow());
    EXPECT_EQ(&session.Runtime().Scenes().Active(), running);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Level_1.json: $.objects["));
    // Nothing more is said until the next save.
    EXPECT_FALSE(session.GetContentWatcher()->CheckNow());
    EXPECT_EQ(log.Errors().size(), 1u);
    session.Step();
    EXPECT_EQ(session.GetContentWatcher()->Reloads(), 0);
}

// A save is looked at by what the running scene is made of: its file, the templates it
// places, and what the running game asked for (the settings and the street parts they name).
struct SaveCase {
    std::string name;
    std::string file, from, to;
    bool reloads;
    std::string says;  // in the lines written, when not reloaded
};

class Saves : public Watch, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Saves, ReloadOnlyForAFileTheRunningSceneUsesAndNeverOnAFault) {
    const SaveCase& c = GetParam();
    PaperRoute::GameSession session(options);
    ASSERT_TRUE(session.Start());
    for (int i = 0; i < 5; ++i) session.Step();
    const Engine::Scene* running = &session.Runtime().Scenes().Active();
    Edit(c.file, c.from, c.to);
    Engine::LogCapture log;
    EXPECT_EQ(session.GetContentWatcher()->CheckNow(), c.reloads);
    if (!c.reloads) {
        EXPECT_EQ(&session.Runtime().Scenes().Active(), running);
        EXPECT_TRUE(log.Contains(c.says)) << (log.Errors().empty() ? std::string() : log.Errors()[0]);
    }
    // The scene plays on without a line from settings it lost.
    for (int i = 0; i < 30; ++i) session.Step();
    if (c.reloads) {
        EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
    }
    EXPECT_EQ(session.GetContentWatcher()->Reloads(), c.reloads ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Watch, Saves,
    ::testing::Values(
        SaveCase{"AnotherLevel", "scenes/Level_2.json", "\"name\": \"Sun\"", "\"name\": \"Evening Sun\"", false,
                 "does not use it; nothing reloaded"},
        SaveCase{"AStreetPartOfTheSettings", "templates/Part_Cottages.json", "\"name\": \"Coins cottages\"",
                 "\"name\": \"Coins of the cottages\"", true, ""},
        SaveCase{"TheBaseOfTheStreetParts", "templates/StreetPart.json", "\"name\": \"Ground\"", "\"name\": \"Grass\"",
                 true, ""},
        SaveCase{"ATypeErrorInTheSettings", "resources/GameplaySettings.json", "\"viewRange\": 15", "\"viewRange\": \"far\"",
                 false, "GameplaySettings.json: $.enemiesSettings.viewRange: expected a number"},
        SaveCase{"ABrokenTemplateTheSceneUses", "templates/Rider.json", "\"id\": \"cameraMark\"",
                 "\"id\": \"cameraMark\", \"scale\": \"big\"", false, "Rider.json: $.children[0].scale (CameraMark)"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

}  // namespace
