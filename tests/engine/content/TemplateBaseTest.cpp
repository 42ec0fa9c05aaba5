// Templates built on a base template ("base", "remove", "override"): what the copy holds,
// and each fault reported with its file and path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace BaseSample {

class Mark : public Component {
public:
    int count = 0;
    Ref<SceneObject> target;
    Ref<Mark> partner;
    static void Describe(TypeBuilder& type) {
        type.Field("count", &Mark::count).Field("target", &Mark::target).Field("partner", &Mark::partner);
    }
};

}  // namespace BaseSample

namespace {

using BaseSample::Mark;

// A ground with a road and a lamp whose mark points at the lamp's bulb; two signs of one
// name, which only their ids tell apart.
constexpr const char* kGround = R"({
    "name": "Ground", "id": "ground", "position": [0, 0, 1],
    "components": [{"type": "Mark", "id": "groundMark", "count": 1, "target": "bulb"}],
    "children": [
        {"name": "Road", "id": "road", "components": [{"type": "Mark", "count": 2}]},
        {"name": "Lamp", "children": [{"name": "Bulb", "id": "bulb", "components": [{"type": "Mark", "count": 3}]}]},
        {"name": "Sign", "id": "signA"},
        {"name": "Sign", "id": "signB", "components": [{"type": "Mark", "id": "m1"}, {"type": "Mark", "id": "m2"}]}
    ]})";

class TemplateBase : public ::testing::Test {
protected:
    TemplateBase() {
        runtime.Types().Register<Mark>();
        dir.Write("build.json", R"({"scenes": ["Boot"]})");
        dir.Write("scenes/Boot.json", R"({"objects": []})");
        dir.Write("templates/Ground.json", kGround);
    }

    ContentLibrary& Library() {
        library = std::make_unique<ContentLibrary>(dir.Path(), runtime.Types());
        return *library;
    }
    std::string LoadError(const std::string& name) {
        try {
            (void)Library().LoadTemplate(name);
        } catch (const ContentError& error) {
            return error.what();
        }
        return "loaded";
    }
    static SceneObject* Child(SceneObject& root, const std::string& path) {
        SceneObject* at = &root;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, slash - start);
            SceneObject* next = nullptr;
            for (const Transform* child : at->GetTransform().Children())
                if (child->GetSceneObject().Name() == name) next = &child->GetSceneObject();
            at = next;
            start = slash + 1;
        }
        return at;
    }

    TestSupport::TempDir dir;
    Runtime runtime;
    std::unique_ptr<ContentLibrary> library;
};

TEST_F(TemplateBase, TheCopyOfTheBaseTakesTheOverridesRemovalsAndAdditions) {
    dir.Write("templates/Street.json", R"({
        "name": "Street", "base": "Ground",
        "remove": ["Road", "signB"],
        "override": {
            "Bulb": {"position": [0, 4, 0], "components": [{"type": "Mark", "count": 30}]},
            "signA": {"name": "Shop sign", "active": false}
        },
        "components": [{"type": "Mark", "id": "extra", "partner": "groundMark", "target": "lamp"}],
        "children": [{"name": "Tree", "id": "lamp", "position": [2, 0, 0]}]
    })");
    SceneObject& street = Library().LoadTemplate("Street");
    EXPECT_EQ(street.Name(), "Street");
    EXPECT_EQ(street.GetTransform().LocalPosition(), glm::vec3(0, 0, 1));  // kept from the base
    EXPECT_EQ(Child(street, "Road"), nullptr);
    ASSERT_NE(Child(street, "Shop sign"), nullptr);
    EXPECT_FALSE(Child(street, "Shop sign")->ActiveSelf());
    EXPECT_EQ(Child(street, "Sign"), nullptr);  // signB removed, signA renamed
    SceneObject* bulb = Child(street, "Lamp/Bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_EQ(bulb->GetTransform().LocalPosition(), glm::vec3(0, 4, 0));
    EXPECT_EQ(bulb->GetComponent<Mark>()->count, 30);
    // The base's reference lands on the copy's bulb; the added mark finds the base's by id.
    const std::vector<Mark*> marks = street.GetComponents<Mark>();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->target.Get(), bulb);
    EXPECT_EQ(marks[1]->partner.Get(), marks[0]);
    EXPECT_EQ(marks[1]->target.Get(), Child(street, "Tree"));
    // The base itself is untouched.
    SceneObject& ground = library->LoadTemplate("Ground");
    EXPECT_NE(Child(ground, "Road"), nullptr);
    EXPECT_EQ(Child(ground, "Lamp/Bulb")->GetComponent<Mark>()->count, 3);
}

TEST_F(TemplateBase, ABaseMayHaveABaseAndItsIdsReachTheLastTemplate) {
    dir.Write("templates/Street.json", R"({"name": "Street", "base": "Ground", "remove": ["Lamp"],
        "children": [{"name": "Kiosk", "id": "kiosk"}]})");
    dir.Write("templates/Market.json", R"({"name": "Market", "base": "Street",
        "override": {"kiosk": {"position": [1, 0, 0]}, "road": {"components": [{"type": "Mark", "count": 9}]}}})");
    SceneObject& market = Library().LoadTemplate("Market");
    EXPECT_EQ(Child(market, "Lamp"), nullptr);
    ASSERT_NE(Child(market, "Kiosk"), nullptr);
    EXPECT_EQ(Child(market, "Kiosk")->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(Child(market, "Road")->GetComponent<Mark>()->count, 9);
    // The lamp went with the street, so the ground's mark that pointed at its bulb is empty.
    EXPECT_EQ(market.GetComponent<Mark>()->target.Get(), nullptr);
}

TEST_F(TemplateBase, FaultsAreReportedWithTheirFileAndPath) {
    struct Case {
        const char* name;
        const char* file;  // templates/Part.json
        const char* error;
    };
    dir.Write("templates/Loop1.json", R"({"name": "Loop1", "base": "Loop2"})");
    dir.Write("templates/Loop2.json", R"({"name": "Loop2", "base": "Loop1"})");
    const Case cases[] = {
        {"missing base", R"({"base": "Grund"})", "Part.json: $.base: expected an existing base template (no file"},
        {"a base of itself", R"({"base": "Part"})",
         "Part.json: $.base: expected a base that does not lead back to this template (a cycle of bases: Part -> Part)"},
        {"a cycle through another", R"({"base": "Loop1"})", "(a cycle of bases: Loop1 -> Loop2 -> Loop1)"},
        {"override of a child the base lacks", R"({"base": "Ground", "override": {"Pond": {"active": false}}})",
         "Part.json: $.override.Pond: expected a child of the base Ground, by id or name (it has no child \"Pond\")"},
        {"removal of a child the base lacks", R"({"base": "Ground", "remove": ["Road", "Pond"]})",
         "Part.json: $.remove[1]: expected a child of the base Ground, by id or name"},
        {"a name two children have", R"({"base": "Ground", "remove": ["Sign"]})",
         "$.remove[0]: expected a name only one child of the base Ground has (2 are called \"Sign\"): name it by id"},
        {"override of a component the child lacks", R"({"base": "Ground", "override": {"Lamp": {"components": [{"type": "Mark"}]}}})",
         "$.override.Lamp.components[0].type: expected a component that the base's child \"Lamp\" has (it has no Mark)"},
        {"override of a field the component lacks", R"({"base": "Ground", "override": {"Road": {"components": [{"type": "Mark", "colour": 1}]}}})",
         "$.override.Road.components[0].colour: expected a field of Mark that the base's component has (Mark has no field \"colour\")"},
        {"a component type the child has twice", R"({"base": "Ground", "override": {"signB": {"components": [{"type": "Mark"}]}}})",
         "has once (it has 2): name it by id"},
        {"a key an override may not change", R"({"base": "Ground", "override": {"Road": {"id": "x"}}})",
         "$.override.Road.id: expected one of the keys name, active, layer, position, rotation, scale, components, children"},
        {"base and template together", R"({"base": "Ground", "template": "Ground"})",
         "$.base (Ground): expected either \"template\" or \"base\", not both"},
        {"a base below the root", R"({"children": [{"base": "Ground"}]})",
         "$.children[0].base: expected \"base\" only at the root of a template file"},
        {"override without a base", R"({"override": {"Road": {}}})",
         "$.override: expected a key of a template that names a \"base\""},
    };
    for (const Case& c : cases) {
        dir.Write("templates/Part.json", c.file);
        EXPECT_THAT(LoadError("Part"), HasSubstr(c.error)) << c.name;
    }
}

TEST_F(TemplateBase, ABaseIsOnlyForTemplatesNotScenes) {
    dir.Write("scenes/Boot.json", R"({"objects": [{"base": "Ground"}]})");
    try {
        (void)Library().LoadScene("Boot");
        FAIL() << "a scene object was read from a base";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Boot.json: $.objects[0].base: expected \"base\" only at the root of a template file"));
    }
}

}  // namespace
