#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/CheckCommand.h"
#include "app/Game.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/UI/UISettings.h"
#include "velkin/Utils/CoreSettings.h"
#include "tests/support/TempDir.h"
#include "tests/app/ShippedContent.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using TestSupport::kShippedContent;

class Check : public ::testing::Test {
protected:
    // dir is built before this body runs, and each test gets its own copy, so the shipped files
    // are left untouched.
    Check() { std::filesystem::copy(kShippedContent, dir / "c", std::filesystem::copy_options::recursive); }
    // Replaces the first `from` in a file of the copy.
    void Plant(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir / "c" / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        // Fails if the shipped text has changed, so a test can't pass with no fault planted.
        // ASSERT leaves only Plant; the test itself runs on, marked as failed.
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        dir.Write("c/" + file, s.replace(at, from.size(), to));
    }
    std::string Shown(const std::string& file) { return (dir / "c" / file).lexically_normal().string(); }
    TestSupport::TempDir dir;
};

TEST_F(Check, TheShippedContentHasNoProblems) { EXPECT_THAT(PaperRoute::CheckContent(kShippedContent), IsEmpty()); }

TEST_F(Check, ListsEveryProblemOnceWithItsFileAndPath) {
    // A scene placing a template that does not exist, a template with a reference of the
    // wrong kind (used by several street parts, still listed once), a settings field of
    // the wrong type, and a template that is not JSON at all.
    Plant("scenes/Level_2.json", "\"template\": \"LevelCommon\"", "\"template\": \"LevelCommonn\"");
    Plant("templates/Fence.json", "\"_wholeObject\": \"whole\"", "\"_wholeObject\": 42");
    Plant("resources/GameplaySettings.json", "\"viewRange\": 15", "\"viewRange\": \"far\"");
    dir.Write("c/templates/Broken.json", "{\"name\": ");
    const auto problems = PaperRoute::CheckContent(dir / "c");
    EXPECT_THAT(problems,
                ElementsAre(Shown("scenes/Level_2.json") + ": $.objects[2].template (LevelCommonn): expected an existing template (no file " +
                                Shown("templates/LevelCommonn.json") + ")",
                            ::testing::StartsWith(Shown("templates/Broken.json") + ": $"),
                            Shown("templates/Fence.json") +
                                ": $.components[1]._wholeObject (Fence): expected an id string, {\"template\": name}, {\"asset\": name} or null",
                            Shown("resources/GameplaySettings.json") + ": $.enemiesSettings.viewRange: expected a number"));
}

TEST_F(Check, EachFaultOfABaseIsListedWithTheFileThatHasIt) {
    // A part whose base is missing, a part that is its own base, and an override of a child
    // that the base does not have.
    Plant("templates/Part_Garages.json", "\"base\": \"StreetPart\"", "\"base\": \"StreetPartt\"");
    Plant("templates/Part_Park.json", "\"base\": \"StreetPart\"", "\"base\": \"Part_Park\"");
    Plant("templates/Part_Townhouses.json", "\"base\": \"StreetPart\",",
          "\"base\": \"StreetPart\", \"override\": {\"Pond\": {\"active\": false}},");
    EXPECT_THAT(PaperRoute::CheckContent(dir / "c"),
                ::testing::UnorderedElementsAre(
                    Shown("templates/Part_Garages.json") + ": $.base (Part_Garages): expected an existing base template (no file " +
                        Shown("templates/StreetPartt.json") + ")",
                    Shown("templates/Part_Park.json") +
                        ": $.base (Part_Park): expected a base that does not lead back to this template (a cycle of bases: Part_Park -> Part_Park)",
                    Shown("templates/Part_Townhouses.json") +
                        ": $.override.Pond (Part_Townhouses): expected a child of the base StreetPart, by id or name (it has no child \"Pond\")"));
}

// Eight faults of different kinds in eight files at once: each is listed, whatever else is
// broken (the street part with the bad reference is one the settings name, which used to
// hide the preset's missing part).
TEST_F(Check, ListsEveryFaultOfATreeWithManyAtOnce) {
    Plant("resources/GameplaySettings.json", "{ \"template\": \"Part_ParkLesson\" }", "{ \"template\": \"Part_Market\" }");
    Plant("resources/CoreSettings.json", "\"levelTransitionDuration\": 0.5", "\"levelTransitionDuration\": -1");
    Plant("resources/UISettings.json", ",\n  \"loseWindowOpenDelay\": 1", "");
    Plant("templates/Part_Park.json", "{\"template\": \"Target\", \"name\": \"Target fountain\"",
          "{\"template\": \"Targett\", \"name\": \"Target fountain\"");
    Plant("templates/Coin.json", "\"id\": \"coinPick\"", "\"id\": \"coinPick\", \"layer\": 40");
    Plant("templates/Fence.json", "\"_wholeObject\": \"whole\"", "\"_wholeObject\": 42");
    Plant("scenes/Level_3.json", "\"type\": \"GameStateLogger\"", "\"type\": \"GameStateLoger\"");
    dir.Write("c/templates/Broken.json", "{\"name\": ");
    const auto problems = PaperRoute::CheckContent(dir / "c");
    std::string all;
    for (const std::string& line : problems) all += line + "\n";
    const std::vector<std::string> expected = {
        Shown("resources/GameplaySettings.json") + ": $.levelGenerator.levelPresets[0].parts[1].template: expected an existing "
                                                   "template (no template named 'Part_Market'; the reference is left empty)",
        Shown("resources/CoreSettings.json") + ": $.levelTransitionDuration: expected a number of at least 0, got -1",
        Shown("resources/UISettings.json") +
            ": $: expected the field \"loseWindowOpenDelay\" (required; the built-in 1.0 is used)",
        Shown("templates/Part_Park.json") + ": $.children[6].template (Target fountain): expected an existing template (no file " +
            Shown("templates/Targett.json") + ")",
        Shown("templates/Fence.json") +
            ": $.components[1]._wholeObject (Fence): expected an id string, {\"template\": name}, {\"asset\": name} or null",
        Shown("scenes/Level_3.json") + ": $.objects[1].components[1].type (Level): expected a registered component type, "
                                       "not \"GameStateLoger\"",
        Shown("templates/Broken.json") + ": $",
        Shown("templates/Coin.json") + ": $.children[2].layer (Pick effect): expected a layer from 0 to 31",
    };
    for (const std::string& line : expected) EXPECT_THAT(all, ::testing::HasSubstr(line));
    EXPECT_EQ(problems.size(), expected.size()) << all;
}

// The game reads a settings asset through the same field descriptions: a value out of its
// range is refused there with check's line, and a required field left out is not a
// problem while playing (the built-in value is used, as before).
TEST_F(Check, TheGameHoldsSettingsToTheSameRanges) {
    Plant("resources/CoreSettings.json", "\"levelTransitionDuration\": 0.5", "\"levelTransitionDuration\": -1");
    Plant("resources/UISettings.json", ",\n  \"loseWindowOpenDelay\": 1", "");
    Engine::TypeRegistry types;
    PaperRoute::RegisterGameTypes(types);
    Engine::ContentLibrary library(dir / "c", types);
    Engine::LogCapture log;
    EXPECT_EQ(library.FindAsset(typeid(Velkin::Utils::CoreSettings), "CoreSettings"), nullptr);
    EXPECT_NE(library.FindAsset(typeid(Velkin::UI::UISettings), "UISettings"), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre(Shown("resources/CoreSettings.json") +
                                          ": $.levelTransitionDuration: expected a number of at least 0, got -1"));
}

TEST_F(Check, ADuplicateIdSaysWhichAndWhereItWasFirstUsed) {
    Plant("templates/Rider.json", "\"id\": \"handRunPoint\"", "\"id\": \"cameraMark\"");
    const auto problems = PaperRoute::CheckContent(dir / "c");
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(problems[0], ::testing::EndsWith(": expected an id not used before in this file (\"cameraMark\" is first used at "
                                                 "$.children[0].id (CameraMark))"));
}

TEST_F(Check, ABrokenBuildListDoesNotHideTheOtherProblems) {
    // Replaces the whole list; Boot brings no problem, and the missing Level_9 is reported at
    // index 1.
    dir.Write("c/build.json", "{\"scenes\": [\"Boot\", \"Level_9\"]}");
    Plant("resources/GameplaySettings.json", "\"viewRange\": 15", "\"viewRange\": \"far\"");
    EXPECT_THAT(PaperRoute::CheckContent(dir / "c"),
                ElementsAre(Shown("build.json") + ": $.scenes[1]: expected a scene with a file " + Shown("scenes/Level_9.json"),
                            Shown("resources/GameplaySettings.json") + ": $.enemiesSettings.viewRange: expected a number"));
}

TEST_F(Check, ASceneLeftOutOfTheBuildListIsCheckedToo) {
    dir.Write("c/scenes/Level_9.json", "{\"objects\": [{\"components\": [{\"type\": \"NoSuchThing\"}]}]}");
    const auto problems = PaperRoute::CheckContent(dir / "c");
    ASSERT_EQ(problems.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(problems[0].rfind(Shown("scenes/Level_9.json") + ": $.objects[0].components[0]", 0), 0u) << problems[0];
}

TEST_F(Check, ASettingsAssetOfNoKnownClass) {
    dir.Write("c/resources/Mystery.json", "{\"type\": \"MysterySettings\"}");
    EXPECT_THAT(PaperRoute::CheckContent(dir / "c"),
                ElementsAre(Shown("resources/Mystery.json") + ": $.type: expected a known settings class, got 'MysterySettings'"));
}

}  // namespace

namespace {

// What content hands on to the physics and navigation libraries, and how much it makes, is
// bounded where the field is described: `check` refuses with the one line the game gives.
struct LibraryBound {
    const char* file;
    const char* from;
    const char* to;
    const char* said;
};

class CheckBounds : public Check, public ::testing::WithParamInterface<LibraryBound> {};

TEST_P(CheckBounds, RefusesValuesTheLibrariesCannotTake) {
    const LibraryBound& c = GetParam();
    Plant(c.file, c.from, c.to);
    EXPECT_THAT(PaperRoute::CheckContent(dir / "c"), ElementsAre(Shown(c.file) + ": " + c.said));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CheckBounds,
    ::testing::Values(
        LibraryBound{"templates/Paper.json", "\"radius\": 0.045", "\"radius\": 1e19",
                     "$.components[2].radius (Paper): expected a number from -100000 to 100000, got 1e+19"},
        LibraryBound{"templates/Paper.json", "\"radius\": 0.045", "\"radius\": 3.4e38",
                     "$.components[2].radius (Paper): expected a number from -100000 to 100000, got 3.4e+38"},
        LibraryBound{"resources/NavMeshSettings.json", "\"maxAgents\": 64", "\"maxAgents\": 2147483647",
                     "$.maxAgents: expected a number from 1 to 1024, got 2147483647"},
        LibraryBound{"resources/NavMeshSettings.json", "\"agentRadius\": 0.4", "\"agentRadius\": 2147483647",
                     "$.agentRadius: expected a number from 0 to 50, got 2147483647"},
        LibraryBound{"resources/NavMeshSettings.json", "\"cellSize\": 0.2", "\"cellSize\": 0",
                     "$.cellSize: expected a number from 0.01 to 10, got 0"}));

TEST_F(Check, ATemplateThatExpandsBeyondASceneIsRefusedBeforeItIsMade) {
    // Eight templates of ten children each would be 10^8 objects from a kilobyte of JSON.
    dir.Write("c/templates/Bomb0.json", "{\"name\": \"Bomb0\"}");
    for (int k = 1; k <= 8; ++k) {
        std::string children;
        for (int i = 0; i < 10; ++i) children += std::string(i ? ", " : "") + "{\"template\": \"Bomb" + std::to_string(k - 1) + "\"}";
        dir.Write("c/templates/Bomb" + std::to_string(k) + ".json",
                  "{\"name\": \"Bomb" + std::to_string(k) + "\", \"children\": [" + children + "]}");
    }
    const auto problems = PaperRoute::CheckContent(dir / "c");
    ASSERT_FALSE(problems.empty());
    for (const std::string& problem : problems)
        EXPECT_THAT(problem, ::testing::HasSubstr("expected templates that expand to at most 100000 objects in all"));
}

TEST_F(Check, ContentFilesMustBeRegularAndOfAReadableSize) {
    ASSERT_EQ(::mkfifo((dir / "c/templates/Pipe.json").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "c/templates/Zero.json");
    std::filesystem::resize_file(dir.Write("c/templates/Huge.json", ""), 1500ull << 20);  // sparse
    Plant("scenes/Level_1.json", "\"template\": \"LevelCommon\"", "\"template\": \"Pipe\"");
    const auto problems = PaperRoute::CheckContent(dir / "c");
    EXPECT_THAT(problems, ::testing::Contains(Shown("templates/Huge.json") + ": $: expected a file of at most 16 MiB"));
    EXPECT_THAT(problems, ::testing::Contains(::testing::StartsWith(Shown("scenes/Level_1.json"))));
}

}  // namespace
