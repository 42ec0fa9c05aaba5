#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/Game.h"
#include "app/NewPartCommand.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/app/ShippedContent.h"
#include "tests/support/TempDir.h"

using ::testing::HasSubstr;

namespace {

class NewPart : public ::testing::Test {
protected:
    NewPart() {
        std::filesystem::copy(TestSupport::kShippedContent, content, std::filesystem::copy_options::recursive);
    }
    std::string Refusal(const std::filesystem::path& folder, const std::string& name) {
        try {
            (void)PaperRoute::WriteNewStreetPart(folder, name);
        } catch (const Engine::Error& error) {
            return error.what();
        }
        return "written";
    }

    TestSupport::TempDir dir;
    std::filesystem::path content = dir.Path() / "content";
};

// The walk a designer takes: a new part from the base, then a level whose street is that
// part alone, with the finish after it.
TEST_F(NewPart, AWrittenPartPlaysAloneUnderScenePart) {
    const std::filesystem::path file = PaperRoute::WriteNewStreetPart(content, "Part_Market");
    EXPECT_EQ(file, content / "templates/Part_Market.json");
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    auto options = TestSupport::ShippedHeadless(dir.Path() / "data", "Level_1", 30);
    options.contentDir = content;
    options.scenePart = "Part_Market";
    Engine::LogCapture log;
    PaperRoute::GameSession session(options);
    ASSERT_EQ(session.Play(), 0);
    EXPECT_TRUE(log.Errors().empty());
    Engine::SceneObject* generator = session.Runtime().Scenes().FindObject("Level Generator");
    ASSERT_NE(generator, nullptr);
    const auto& parts = generator->GetTransform().Children();
    ASSERT_EQ(parts.size(), 2u) << "the part and the finish";
    const Engine::SceneObject& part = parts[0]->GetSceneObject();
    EXPECT_EQ(part.Name(), "Part_Market");
    std::vector<std::string> names;
    for (const Engine::Transform* child : part.GetTransform().Children()) names.push_back(child->GetSceneObject().Name());
    EXPECT_THAT(names, ::testing::ElementsAre("Ground", "Road", "Coins", "Target"));
}

TEST_F(NewPart, WhatIsNotWrittenSaysWhy) {
    std::ifstream before(content / "templates/Part_Garages.json");
    const std::string garages((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_THAT(Refusal(content, "Part_Garages"), HasSubstr("Part_Garages.json exists already"));
    std::ifstream after(content / "templates/Part_Garages.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), garages);
    EXPECT_THAT(Refusal(content, "../Part_Out"), HasSubstr("cannot name a street part"));
    EXPECT_THAT(Refusal(content, "Part \"Quoted\""), HasSubstr("cannot name a street part"));
    EXPECT_THAT(Refusal(dir.Path(), "Part_Market"), HasSubstr("is " + dir.Path().string() + " a content folder?"));
    // A base that no longer loads leaves no half-made part behind.
    std::ofstream(content / "templates/StreetPart.json") << R"({"name": "StreetPart", "children": [{"template": "Gone"}]})";
    EXPECT_THAT(Refusal(content, "Part_Market"), HasSubstr("the new part would not load, so it was not kept"));
    EXPECT_FALSE(std::filesystem::exists(content / "templates/Part_Market.json"));
}

TEST_F(NewPart, AScenePartThatIsNotThereStopsTheRun) {
    auto options = TestSupport::ShippedHeadless(dir.Path() / "data", "Level_1", 10);
    options.contentDir = content;
    options.scenePart = "Part_Nowhere";
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("--scene-part names no street part: there is no"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("Part_Nowhere.json"));
}

}  // namespace
