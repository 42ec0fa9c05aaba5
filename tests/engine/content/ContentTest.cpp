// Content files: scenes, templates, settings assets and the build list, and how bad ones are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace ContentSample {

// Has an entry in kEnumNames below, so content gives it by name and a number such as 1000 is
// refused.
enum class Mode { Off, On };
// Read by number: it has no names.
enum class Slot : std::uint8_t { First, Second };

// A plain struct nested in a component. Content may give just some of its fields, and the others
// keep the defaults set here.
struct Range {
    float low = 0, high = 1;
    static void Describe(StructFields<Range>& f) { f.Field("low", &Range::low).Field("high", &Range::high); }
};

// Carries one field of each kind the tests load: numbers, text, both sorts of enum, vector,
// colour, nested struct, list and references. The defaults matter, since fields left out of a file
// keep them.
class Probe : public Component {
public:
    int count = 0;
    float speed = 1;
    std::string label;
    Mode mode = Mode::Off;
    Slot slot = Slot::First;
    glm::vec3 offset{0};
    Color tint;
    Range range;
    std::vector<int> steps;
    Ref<SceneObject> target;
    Ref<Probe> partner;
    Ref<Transform> anchor;
    Ref<SceneObject> spawn;  // a template

    // The order of these calls shows in messages: the UnknownField case expects the list of valid
    // fields to begin with count, speed.
    static void Describe(TypeBuilder& type) {
        type.Field("count", &Probe::count).Field("speed", &Probe::speed).Field("label", &Probe::label)
            .Field("mode", &Probe::mode).Field("offset", &Probe::offset).Field("tint", &Probe::tint)
            .Field("range", &Probe::range).Field("steps", &Probe::steps).Field("target", &Probe::target)
            .Field("partner", &Probe::partner).Field("anchor", &Probe::anchor).Field("spawn", &Probe::spawn)
            .Field("slot", &Probe::slot);
    }
};

class Tuning : public Asset {
public:
    float gravity = 9.81f;
    static void Describe(TypeBuilder& type) { type.Field("gravity", &Tuning::gravity); }
};

}  // namespace ContentSample

// Names stand in the order of the enumerators, so "On" loads as the second one. The specialisation
// sits outside ContentSample because it has to be declared in a namespace that encloses Engine.
template <>
inline constexpr std::array<std::string_view, 2> Engine::kEnumNames<ContentSample::Mode> = {"Off", "On"};

namespace {

using ContentSample::Probe;

// Gives each test its own folder and runtime, so files written and scenes loaded by one test
// cannot reach another.
class Content : public ::testing::Test {
protected:
    // Registers the sample types and writes the files shared by the tests. The build list names
    // Level, but its file is not written here, and a library refuses a listed scene without a
    // file. A test must therefore go through UseLevel before it loads anything.
    Content() {
        runtime.Types().Register<Probe>();
        runtime.Types().Register<ContentSample::Tuning>();
        dir.Write("build.json", R"({"scenes": ["Boot", "Level"]})");
        dir.Write("scenes/Boot.json", R"({"objects": []})");
        // Both references stay inside the template: target names the child, which appears later in
        // the file, and anchor names the template's own root. Instantiating has to redirect them
        // to the new objects.
        dir.Write("templates/Crate.json", R"({
            "name": "Crate", "id": "root",
            "components": [{"type": "Probe", "id": "probe", "count": 3, "target": "lid", "anchor": "root"}],
            "children": [{"name": "Lid", "id": "lid", "position": [0, 1, 0]}]
        })");
    }

    // The scene file must be written before the library is constructed, because construction
    // checks that every listed scene has a file. Calling this again installs a new library, which
    // lets a test try several levels in turn.
    void UseLevel(const std::string& text) {
        dir.Write("scenes/Level.json", text);
        runtime.SetContent(std::make_unique<ContentLibrary>(dir.Path(), runtime.Types()));
    }

    // Expects the load to fail and returns the first error logged, or an empty string if there was
    // none. Capturing begins after the library is built, so errors from that step are not
    // returned.
    std::string LoadError(const std::string& level) {
        UseLevel(level);
        LogCapture log;
        EXPECT_FALSE(runtime.Scenes().LoadNow("Level"));
        return log.Errors().empty() ? "" : log.Errors().front();
    }

    // Declared before the runtime so that it is destroyed after it: the folder outlives the
    // library that the runtime holds.
    TestSupport::TempDir dir;
    Runtime runtime;
};

TEST_F(Content, SceneFieldsAndReferencesLoad) {
    // Object a refers to b before b appears in the file, so references can only be resolved once
    // all objects exist. "b/Probe" names a component by object id and type.
    UseLevel(R"({"objects": [
        {"name": "A", "id": "a", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "layer": 5,
         "components": [{"type": "Probe", "id": "pa", "count": 7, "speed": 2.5, "label": "hi", "mode": "On", "slot": 1,
                         "offset": [1, 0, 0], "tint": "#ff000080", "range": {"high": 4}, "steps": [1, 2, 3],
                         "target": "b", "partner": "b/Probe", "anchor": "b", "spawn": {"template": "Crate"}}]},
        {"name": "B", "id": "b", "active": false, "components": [{"type": "Probe", "enabled": false}]}
    ]})");
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level"));
    Scene& scene = runtime.Scenes().Active();
    // Two, not three: the Crate named by spawn is a template and does not join the scene.
    ASSERT_EQ(scene.Objects().size(), 2u);
    SceneObject& a = *scene.Objects()[0];
    SceneObject& b = *scene.Objects()[1];
    const Probe& p = *a.GetComponent<Probe>();
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "hi");
    EXPECT_EQ(p.mode, ContentSample::Mode::On);
    EXPECT_EQ(p.slot, ContentSample::Slot::Second);
    // The last two hex digits are alpha: 80 is 128, giving 128/255.
    EXPECT_EQ(p.tint, Color(1, 0, 0, 128.0f / 255));
    // The file gives only "high", so low keeps its default.
    EXPECT_FLOAT_EQ(p.range.low, 0);
    EXPECT_FLOAT_EQ(p.range.high, 4);
    EXPECT_THAT(p.steps, ElementsAre(1, 2, 3));
    // The same id b yields an object, a component or a transform, depending on the type of the
    // reference field.
    EXPECT_EQ(p.target.Get(), &b);
    EXPECT_EQ(p.partner.Get(), b.GetComponent<Probe>());
    EXPECT_EQ(p.anchor.Get(), &b.GetTransform());
    ASSERT_FALSE(p.spawn.IsEmpty());
    EXPECT_EQ(p.spawn->Name(), "Crate");
    EXPECT_EQ(a.Layer(), 5);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().y, 2);
    // A quarter turn about y carries +z onto +x, so this holds only if the file's angles are read
    // as degrees.
    EXPECT_NEAR(a.GetTransform().Forward().x, 1, 1e-5f);
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_FALSE(b.GetComponent<Probe>()->Enabled());
}

TEST_F(Content, InstantiatingATemplateCopiesFieldsAndRemapsInnerReferences) {
    // The name and position given beside "template" replace the template's own for this one
    // placement.
    UseLevel(R"({"objects": [{"template": "Crate", "name": "Crate 1", "position": [5, 0, 0]}]})");
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level"));
    SceneObject& placed = *runtime.Scenes().Active().Objects()[0];
    EXPECT_EQ(placed.Name(), "Crate 1");

    // Copies the object already in the scene, not the template, so its references currently point
    // at the placed crate. The quaternion has w first and means no rotation.
    SceneObject& copy = Instantiate(placed, glm::vec3(0, 0, 9), glm::quat(1, 0, 0, 0));
    const Probe& probe = *copy.GetComponent<Probe>();
    EXPECT_EQ(probe.count, 3);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(probe.target.Get(), &copy.GetTransform().Child(0).GetSceneObject()) << "points into the copy";
    EXPECT_EQ(probe.anchor.Get(), &copy.GetTransform());
    // The lid sits 1 above its parent, and the parent was put at height 0, so its world height is
    // 1.
    EXPECT_NEAR(copy.GetTransform().Child(0).Position().y, 1, 1e-5f);
    EXPECT_NEAR(copy.GetTransform().Position().z, 9, 1e-5f);
}

TEST_F(Content, SettingsAssetsLoadByNameAndMissingOnesAreReportedOnce) {
    dir.Write("resources/Tuning.json", R"({"type": "Tuning", "gravity": 3})");
    UseLevel(R"({"objects": []})");
    ContentSource& content = *runtime.Content();
    // The lookup takes a runtime type and returns a base pointer; the cast proves that the object
    // made is really a Tuning.
    auto* tuning = dynamic_cast<ContentSample::Tuning*>(content.FindAsset(typeid(ContentSample::Tuning), "Tuning"));
    ASSERT_NE(tuning, nullptr);
    EXPECT_FLOAT_EQ(tuning->gravity, 3);
    // The JSON has no name entry, so the name can only come from the one used to find the asset.
    EXPECT_EQ(tuning->Name(), "Tuning");
    LogCapture log;
    EXPECT_EQ(content.FindAsset(typeid(ContentSample::Tuning), "Other"), nullptr);
    // The repeated lookup fails as before but must not log again.
    EXPECT_EQ(content.FindAsset(typeid(ContentSample::Tuning), "Other"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("resources/Other.json"));
}

TEST_F(Content, AFieldNamingAMissingTemplateIsLeftEmptyWithOneLine) {
    LogCapture log;
    UseLevel(R"({"objects": [{"components": [{"type": "Probe", "count": 2, "spawn": {"template": "Ghost"}}]}]})");
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level"));
    const Probe& probe = *runtime.Scenes().Active().Objects()[0]->GetComponent<Probe>();
    EXPECT_TRUE(probe.spawn.IsEmpty());
    EXPECT_EQ(probe.count, 2);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("scenes/Level.json: $.objects[0].components[0].spawn.template: "
                                           "expected an existing template (no template named 'Ghost'; the reference is "
                                           "left empty)"));
}

// One faulty level and part of the message it must produce.
struct BadContent {
    const char* name;
    // A std::string, so that a level can contain a NUL. TextAfterANul passes 24 bytes: 15 of valid
    // JSON, the NUL as the 16th and 8 more, hence column 16 in its message.
    std::string level;
    const char* error;  // after the file name
};

// Adds the parameter to the fixture, so each faulty level runs as a separate test with a fresh
// folder and runtime.
class BadFiles : public Content, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadFiles, AreRejectedWithOneLineAndLeaveTheCurrentSceneAlone) {
    // A marked scene is made current first, so that a failed load which cleared or replaced it
    // would be noticed.
    Scene& before = runtime.Scenes().ReplaceWithEmpty("Before");
    before.CreateObject("Survivor");
    const std::string error = LoadError(GetParam().level);
    EXPECT_THAT(error, HasSubstr("scenes/Level.json: "));
    EXPECT_THAT(error, HasSubstr(GetParam().error));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Compares addresses, so even an identical replacement scene would fail.
    EXPECT_EQ(&runtime.Scenes().Active(), &before);
    EXPECT_NE(runtime.Scenes().FindObject("Survivor"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Content, BadFiles,
    ::testing::Values(
        BadContent{"BadJson", R"({"objects": [)", "$: expected valid JSON (syntax error at line 1"},
        BadContent{"UnknownComponent", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                   "$.objects[0].components[0].type: expected a registered component type, not \"Nope\""},
        BadContent{"WrongFieldType", R"({"objects": [{"components": [{"type": "Probe", "count": "three"}]}]})",
                   "$.objects[0].components[0].count: expected a whole number"},
        BadContent{"UnknownField", R"({"objects": [{"components": [{"type": "Probe", "cuont": 1}]}]})",
                   "$.objects[0].components[0].cuont: expected one of the fields count, speed"},
        BadContent{"BadEnum", R"({"objects": [{"components": [{"type": "Probe", "mode": "Maybe"}]}]})",
                   "$.objects[0].components[0].mode: expected one of \"Off\", \"On\""},
        BadContent{"MissingId", R"({"objects": [{"components": [{"type": "Probe", "target": "ghost"}]}]})",
                   "$.objects[0].components[0].target: expected the id of an object in this file (no id \"ghost\")"},
        BadContent{"WrongKindOfReference",
                   R"({"objects": [{"id": "x"}, {"components": [{"type": "Probe", "partner": "x"}]}]})",
                   "$.objects[1].components[0].partner: expected the id of an object carrying ContentSample.Probe"},
        BadContent{"MissingTemplate", R"({"objects": [{"template": "Ghost"}]})",
                   "$.objects[0].template (Ghost): expected an existing template (no file"},
        BadContent{"DuplicateId", R"({"objects": [{"id": "x"}, {"id": "x"}]})",
                   "$.objects[1].id: expected an id not used before in this file"},
        BadContent{"UnknownObjectKey", R"({"objects": [{"nmae": "A"}]})",
                   "$.objects[0].nmae: expected one of the keys name, id, template, active, layer, position, rotation, "
                   "scale, components, children, base, remove, override"},
        // Found by the fuzzer: a key holding a newline broke the one line.
        BadContent{"KeyWithANewline", R"({"objects": [{"rotati\nn": [0, 1, 0]}]})",
                   "$.objects[0].rotati\\x0an: expected one of the keys"},
        // Numbers that would wrap, overflow or turn into a state nothing handles.
        BadContent{"LayerWrapsAround", R"({"objects": [{"layer": 4294967304}]})",
                   "$.objects[0].layer: expected a whole number from -2147483648 to 2147483647"},
        BadContent{"IntTooLarge", R"({"objects": [{"components": [{"type": "Probe", "count": 2147483648}]}]})",
                   "$.objects[0].components[0].count: expected a whole number from -2147483648"},
        BadContent{"IntTooSmall", R"({"objects": [{"components": [{"type": "Probe", "count": -2147483649}]}]})",
                   "$.objects[0].components[0].count: expected a whole number from -2147483648"},
        BadContent{"EnumOutOfRange", R"({"objects": [{"components": [{"type": "Probe", "mode": 1000}]}]})",
                   "$.objects[0].components[0].mode: expected one of \"Off\", \"On\""},
        BadContent{"NegativeEnum", R"({"objects": [{"components": [{"type": "Probe", "mode": -1}]}]})",
                   "$.objects[0].components[0].mode: expected one of \"Off\", \"On\""},
        // An enum without names takes any number its type holds, and no other: 256 would
        // wrap around to 0.
        BadContent{"EnumByNumberTooLarge", R"({"objects": [{"components": [{"type": "Probe", "slot": 256}]}]})",
                   "$.objects[0].components[0].slot: expected a whole number from 0 to 255"},
        BadContent{"EnumByNumberNegative", R"({"objects": [{"components": [{"type": "Probe", "slot": -1}]}]})",
                   "$.objects[0].components[0].slot: expected a whole number from 0 to 255"},
        BadContent{"EnumByNumberNotWhole", R"({"objects": [{"components": [{"type": "Probe", "slot": 1.5}]}]})",
                   "$.objects[0].components[0].slot: expected a whole number"},
        BadContent{"FloatBecomesInfinity", R"({"objects": [{"components": [{"type": "Probe", "speed": 1e39}]}]})",
                   "$.objects[0].components[0].speed: expected a finite number a float can hold"},
        BadContent{"NumberOverflowsParsing", R"({"objects": [{"components": [{"type": "Probe", "offset": [0, 1e400, 0]}]}]})",
                   "$.objects[0].components[0].offset[1]: expected a number no larger than a float can hold, not 1e400"},
        BadContent{"TextAfterANul", std::string("{\"objects\": []}\0{\"x\": 1}", 24),
                   "$: expected valid JSON (a NUL byte at line 1, column 16)"},
        // Names are plain names inside the content folder.
        BadContent{"AbsoluteTemplate", R"({"objects": [{"template": "/etc/passwd"}]})",
                   "$.objects[0].template: expected a plain name (no '/'"},
        BadContent{"TemplateOutsideTheFolder", R"({"objects": [{"template": "../scenes/Boot"}]})",
                   "$.objects[0].template: expected a plain name (no '/'"},
        BadContent{"TemplateWithNul", R"({"objects": [{"template": "Crate\u0000x"}]})",
                   "$.objects[0].template: expected a plain name (no '/'"},
        BadContent{"ReferencedTemplateOutsideTheFolder",
                   R"({"objects": [{"components": [{"type": "Probe", "spawn": {"template": "../templates/Crate"}}]}]})",
                   "$.objects[0].components[0].spawn.template: expected a plain name (no '/'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A template that has no file is the mistake of the file naming it; one that has a file
// but cannot be used reports its own line, wherever it is named from.
TEST_F(Content, TemplateProblemsAreReportedAgainstTheFileThatHasThem) {
    dir.Write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
    dir.Write("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Ghost"}]})");
    dir.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    struct Case {
        const char* name;
        std::string level;
        std::string error;
    };
    const std::string templates = (dir.Path() / "templates").lexically_normal().string();
    for (const Case& c : {
             Case{"placed, broken", R"({"objects": [{"template": "Broken"}]})",
                  templates + "/Broken.json: $.components[0].type (Broken): expected a registered component type, not \"Nope\""},
             Case{"placed, placing a missing one", R"({"objects": [{"template": "Outer"}]})",
                  templates + "/Outer.json: $.children[0].template (Ghost): expected an existing template (no file " + templates +
                      "/Ghost.json)"},
             Case{"placed inside itself", R"({"objects": [{"template": "Loop"}]})",
                  templates + "/Loop.json: $: expected a template that does not contain itself"},
             Case{"named by a field, broken",
                  R"({"objects": [{"components": [{"type": "Probe", "spawn": {"template": "Broken"}}]}]})",
                  templates + "/Broken.json: $.components[0].type (Broken): expected a registered component type, not \"Nope\""},
         }) {
        EXPECT_EQ(LoadError(c.level), c.error) << c.name;
    }
}

// Reading, copying and freeing content recurse: nesting is refused while parsing, before
// any of them sees it (a file nested thousands deep used to overflow the stack).
TEST_F(Content, NestingDeeperThanTheLimitIsRefusedWithItsPath) {
    struct Case {
        const char* name;
        std::string open, close;
        int depth;
        const char* path;
    };
    const std::string children = R"({"children": [)";
    // Each "children" step opens an object and an array, so 30000 steps nest 60000 deep, while
    // each step of the other case opens one array. The paths listed are only the beginnings of
    // those reported.
    for (const Case& c : {Case{"children", children, "]}", 30000, "$.objects[0].children[0].children[0]"},
                          Case{"arrays in a field", "[", "]", 300000, "$.objects[0].components[0].steps[0][0][0]"}}) {
        // The prefix stops where the nested value begins. For "steps" it leaves an object, array,
        // object, array and object open, which the suffix closes in reverse order, so depth is the
        // only thing wrong with the text.
        std::string level = c.name == std::string("children") ? R"({"objects": [)" : R"({"objects": [{"components": [{"type": "Probe", "steps": )";
        for (int i = 0; i < c.depth; ++i) level += c.open;
        for (int i = 0; i < c.depth; ++i) level += c.close;
        level += c.name == std::string("children") ? "]}" : "}]}]}";
        const std::string error = LoadError(level);
        // The start of the path and the message are checked apart, because the reported path goes
        // on for many more steps between them.
        EXPECT_THAT(error, HasSubstr("scenes/Level.json: " + std::string(c.path))) << c.name;
        EXPECT_THAT(error, HasSubstr(": expected objects and arrays nested no deeper than 64")) << c.name;
    }
}

TEST_F(Content, ABuildListThatIsADirectorySaysSo) {
    // The fixture wrote a regular file under this name, and a directory cannot be created until it
    // is gone.
    std::filesystem::remove(dir.Path() / "build.json");
    std::filesystem::create_directories(dir.Path() / "build.json");
    try {
        // Construction itself reads the build list and throws, so no scene has to be loaded. An
        // exception of another type would not be caught below and would fail the test.
        ContentLibrary library(dir.Path(), runtime.Types());
        FAIL() << "accepted a directory as the build list";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("build.json: $: expected a file, not a directory"));
    }
}

TEST_F(Content, UnknownSceneNameChangesNothing) {
    UseLevel(R"({"objects": []})");
    Scene& before = runtime.Scenes().ReplaceWithEmpty("Before");
    LogCapture log;
    EXPECT_FALSE(runtime.Scenes().Load("Nowhere"));
    // A step is run before comparing, so that a scene change put off until the next frame would
    // show.
    runtime.Step(1.0f / 60);
    EXPECT_EQ(&runtime.Scenes().Active(), &before);
    EXPECT_THAT(log.Errors(), ElementsAre("Scene 'Nowhere' couldn't be loaded because it is not in the build list."));
}

TEST_F(Content, BrokenBuildListIsRejected) {
    // Boot has a file from the fixture and Missing has none, so the error must point at the second
    // entry, scenes[1].
    dir.Write("build.json", R"({"scenes": ["Boot", "Missing"]})");
    try {
        ContentLibrary library(dir.Path(), runtime.Types());
        FAIL() << "accepted a build list naming a missing scene";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr("build.json: $.scenes[1]: expected a scene with a file"));
    }
}

}  // namespace
