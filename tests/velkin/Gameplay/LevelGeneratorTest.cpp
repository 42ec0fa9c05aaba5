#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/ContentNumbers.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "tests/velkin/Gameplay/StreetFixture.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/LevelGenerator.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Velkin::Gameplay::LevelGenerator;
using Velkin::Gameplay::LevelGeneratorSettings;
using Velkin::Gameplay::TemplateRef;

namespace {

// A part as the tests compare it. The defaulted comparison is exact on z, which works because the
// expected positions are whole numbers.
struct Laid {
    std::string name;
    float z;
    bool operator==(const Laid&) const = default;
};
// Lets a failed street comparison print names and positions in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Laid& laid) { return out << laid.name << " at " << laid.z; }

class Generation : public StreetTest::Fixture {
protected:
    // Parts A to D and the finish part as templates, and the settings asset with the given
    // level-generator section.
    void UseSettings(const std::string& generator) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const char* name : {"Part_A", "Part_B", "Part_C", "Part_D", "FinishPart"})
            files.emplace_back(std::string("templates/") + name + ".json", std::string(R"({"name": ")") + name + "\"}");
        // The argument is spliced in as the inside of the levelGenerator object, so callers pass
        // members without the outer braces.
        files.emplace_back("resources/GameplaySettings.json",
                           R"({"type": "GameplaySettings", "levelGenerator": {)" + generator + "}}");
        UseStreetContent(files);
    }
    static std::string Parts(const std::vector<std::string>& names) {
        std::string list;
        for (const auto& name : names) list += (list.empty() ? "" : ", ") + std::string(R"({"template": ")") + name + "\"}";
        return "[" + list + "]";
    }

    // The street the generator lays out for a player who passed `passed` levels, as the
    // part names and their local z.
    std::vector<Laid> Street(int passed) {
        // Each call starts from an empty scene, so streets can be asked for one after another in a
        // test without parts of the former one remaining.
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
        SetPassedLevels(passed);
        Database();
        Engine::SceneObject& root = scene->CreateObject("Level generator");
        root.GetTransform().SetPosition({5, 0, -20});  // parts follow the generator, wherever it stands
        root.AddComponent<LevelGenerator>();
        // The generator does its work within the first frame; the children are read only after it.
        Frames(1);
        std::vector<Laid> laid;
        // Reads local positions, so the results do not depend on where the generator stands, and
        // keeps the order of the children, which is the order of the street.
        for (const Engine::Transform* part : root.GetTransform().Children())
            laid.push_back({part->GetSceneObject().Name(), part->LocalPosition().z});
        return laid;
    }
    static std::vector<std::string> Names(const std::vector<Laid>& street) {
        std::vector<std::string> names;
        for (const Laid& part : street) names.push_back(part.name);
        return names;
    }

    // A piece of JSON to be joined to other members: two levels, the first with three parts and
    // the second with one.
    static constexpr const char* kPresets =
        R"("levelPresets": [{"parts": [{"template": "Part_A"}, {"template": "Part_B"}, {"template": "Part_C"}]},
                            {"parts": [{"template": "Part_D"}]}])";
};

TEST_F(Generation, HandAuthoredLevelsComeFirstEachEndingWithTheFinishPart) {
    UseSettings(std::string(R"("_parts": [{"template": "Part_D"}], "finishPartPrefab": {"template": "FinishPart"},
                               "_minMaxPartCount": [3, 8], "_maxLengthLevelNumber": 20, )") + kPresets);
    EXPECT_THAT(Street(0), ElementsAre(Laid{"Part_A", 30}, Laid{"Part_B", 70}, Laid{"Part_C", 110},
                                       Laid{"FinishPart", 150}));
    EXPECT_THAT(Street(1), ElementsAre(Laid{"Part_D", 30}, Laid{"FinishPart", 70}));
    Engine::LogCapture log;
    EXPECT_THAT(Street(2), ElementsAre(Laid{"Part_D", 30}, Laid{"Part_D", 70}, Laid{"Part_D", 110},
                                       Laid{"FinishPart", 150}))
        << "the first random street: 3 + 2/20 of 5 parts, of the one random part there is";
    EXPECT_THAT(log.Details(), ElementsAre("LevelGenerator: a random street of 3 parts"));
}

TEST_F(Generation, RandomStreetsGrowWithTheLevelAndNeverRepeatAPartInARow) {
    UseSettings(R"("_parts": [{"template": "Part_A"}, {"template": "Part_B"}, {"template": "Part_C"}],
                   "finishPartPrefab": {"template": "FinishPart"}, "_minMaxPartCount": [3, 8],
                   "_maxLengthLevelNumber": 20)");
    for (const int passed : {0, 10, 20, 35}) {
        const std::vector<Laid> street = Street(passed);
        // Between the limits 3 and 8 the count is 3 at level 0, 5.5 cut to 5 at level 10, and 8 at
        // level 20. Level 35 stays at 8.
        const std::size_t parts = passed == 0 ? 3 : passed == 10 ? 5 : 8;
        ASSERT_EQ(street.size(), parts + 1) << "level " << passed;
        for (std::size_t i = 0; i < parts; ++i) {
            EXPECT_FLOAT_EQ(street[i].z, 30 + 40 * float(i));
            if (i > 0) {
                // Only neighbours are compared, as a part may return later in the same street.
                EXPECT_NE(street[i].name, street[i - 1].name) << "level " << passed << ", part " << i;
            }
        }
        // The finish part uses the same spacing, so after 5 parts it lies at 30 + 40 * 5 = 230.
        EXPECT_EQ(street.back(), (Laid{"FinishPart", 30 + 40 * float(parts)}));
    }
}

TEST_F(Generation, ThePartCountRunsFromTheFirstToTheFullLengthAndIsLogged) {
    LevelGeneratorSettings settings;
    settings._minMaxPartCount = {3, 8};
    settings._maxLengthLevelNumber = 20;
    struct Case {
        int level;
        int count;
    } const cases[] = {{0, 3}, {5, 4}, {10, 5}, {19, 7}, {20, 8}, {45, 8}};
    for (const Case& c : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(settings.GetPartsCountByLevel(c.level), c.count) << "level " << c.level;
        EXPECT_THAT(log.Details(), ElementsAre("LevelGenerator: a random street of " + std::to_string(c.count) + " parts"));
    }
    settings._minMaxPartCount = {3.9f, 8};
    EXPECT_EQ(settings.GetPartsCountByLevel(0), 3) << "truncated, not rounded";

    // Counts past what memory holds, or past what an int holds, are cut with one line.
    for (const float huge : {1e9f, 1e30f}) {
        Engine::LogCapture log;
        settings._minMaxPartCount = {huge, huge};
        EXPECT_EQ(settings.GetPartsCountByLevel(0), Engine::kMaxContentCount) << huge;
        ASSERT_EQ(log.Errors().size(), 1u) << huge;
        EXPECT_THAT(log.Errors()[0], HasSubstr("LevelGeneratorSettings._minMaxPartCount: "));
    }
    settings._minMaxPartCount = {3, 8};

    settings._maxLengthLevelNumber = 0;
    try {
        settings.GetPartsCountByLevel(1);
        ADD_FAILURE() << "no error";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "_maxLengthLevelNumber should be positive!");
    }
}

TEST_F(Generation, RandomPartsAreDrawnFromAllTemplatesWithoutImmediateRepeats) {
    // Declared before the settings, so the template objects outlive the references that point to
    // them.
    Engine::Scene templates{"Templates"};
    LevelGeneratorSettings settings;
    for (const char* name : {"A", "B", "C"}) settings._parts.emplace_back(&templates.CreateObject(name));
    std::vector<int> uses(3, 0);
    // A hundred rounds of 8 make 800 draws, about 267 for each of three equally likely templates.
    // The limit of 150 is far enough below that for chance not to fail the test.
    for (int round = 0; round < 100; ++round) {
        const std::vector<TemplateRef> parts = settings.GetRandomParts(8);
        ASSERT_EQ(parts.size(), 8u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                ASSERT_NE(parts[i], parts[i - 1]);
            }
            // The comparison adds 1 for the template that matches and 0 for the other two.
            for (std::size_t k = 0; k < 3; ++k) uses[k] += parts[i] == settings._parts[k];
        }
    }
    for (int used : uses) EXPECT_GT(used, 150) << "each of the three has its share of 800";
    // A count of zero or below gives an empty list and no error.
    EXPECT_TRUE(settings.GetRandomParts(0).empty());
    EXPECT_TRUE(settings.GetRandomParts(-2).empty());

    // With one template left the rule against neighbours being equal cannot be kept, so it gives
    // way and the requested count is still delivered.
    settings._parts.resize(1);
    EXPECT_THAT(settings.GetRandomParts(3), ElementsAreArray(std::vector<TemplateRef>(3, settings._parts[0])))
        << "a single part repeats";
}

// Unknown templates are dropped when the settings are read, from the random list as well as from
// the preset, so later streets are built only from parts that exist.
TEST_F(Generation, AMissingPartCostsThatPartOnlyWithOneLineNamingIt) {
    Engine::LogCapture log;
    UseSettings(R"("_parts": [{"template": "Part_A"}, {"template": "Ghost"}, {"template": "Part_B"}],
                   "finishPartPrefab": {"template": "FinishPart"}, "_minMaxPartCount": [6, 6],
                   "_maxLengthLevelNumber": 1,
                   "levelPresets": [{"parts": [{"template": "Part_C"}, {"template": "Phantom"}, {"template": "Part_D"}]}])");
    EXPECT_THAT(Street(0), ElementsAre(Laid{"Part_C", 30}, Laid{"Part_D", 70}, Laid{"FinishPart", 110}))
        << "the street closes up over the missing part";
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("no template named 'Ghost'"));
    EXPECT_THAT(log.Errors()[1], HasSubstr("no template named 'Phantom'"));

    // Cleared so that the last check covers the second street alone.
    log.Clear();
    const std::vector<Laid> random = Street(3);
    // Level 3 is past the single preset, and both limits are 6, so six parts plus the finish make
    // seven. The unknown template does not use up one of the six places.
    EXPECT_EQ(random.size(), 7u) << "six parts, all of them there, and the finish";
    for (const std::string& name : Names(random)) EXPECT_THAT(name, ::testing::AnyOf("Part_A", "Part_B", "FinishPart"));
    EXPECT_THAT(log.Errors(), ElementsAre()) << "reported once, when the settings were read";
}

TEST_F(Generation, AStreetWithoutRandomPartsIsStillFinishedAndOneWithoutAFinishSaysSo) {
    {
        Engine::LogCapture log;
        UseSettings(R"("_parts": [], "finishPartPrefab": {"template": "FinishPart"}, "_minMaxPartCount": [3, 3],
                       "_maxLengthLevelNumber": 5)");
        // Three parts are asked for but there are none to draw, so the finish part moves up to the
        // first place at 30 and the level can still be completed.
        EXPECT_THAT(Street(0), ElementsAre(Laid{"FinishPart", 30}));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("no level parts"));
    }
    {
        Engine::LogCapture log;
        // No part counts are given, as level 0 is taken from a preset and needs none.
        UseSettings(std::string(R"("_parts": [], "finishPartPrefab": {"template": "Gone"}, )") + kPresets);
        EXPECT_THAT(Names(Street(0)), ElementsAre("Part_A", "Part_B", "Part_C"));
        // Two separate lines are expected: the unknown template name first, then the street that
        // ends without a finish part.
        ASSERT_EQ(log.Errors().size(), 2u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("no template named 'Gone'"));
        EXPECT_THAT(log.Errors()[1], HasSubstr("The finish part is missing"));
    }
}

}  // namespace
