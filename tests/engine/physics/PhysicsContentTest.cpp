// Physics read from content files: named layers, colliders and bodies in scenes and templates.
#include <gmock/gmock.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace PhysicsContentSample {

// A minimal component with a LayerMask field, there to test how a mask is read from a list of
// layer names.
class Sensor : public Component {
public:
    LayerMask mask;
    static void Describe(TypeBuilder& type) { type.Field("mask", &Sensor::mask); }
};

}  // namespace PhysicsContentSample

namespace {

using PhysicsContentSample::Sensor;

class PhysicsContent : public ::testing::Test {
protected:
    PhysicsContent() {
        // Types are registered and files written before SetContent at the end, so the library
        // finds both in place.
        RegisterPhysicsTypes(runtime.Types());
        runtime.Types().Register<Sensor>();
        dir.Write("build.json", R"({"scenes": ["Street"]})");
        // A name's index in the list is its layer number: "Player" is 6, "Paper" 7 and "Ground" 8.
        // The ignored pair is written once but has to work both ways round.
        dir.Write("resources/Layers.json", R"({"type": "LayerSettings",
            "names": ["Default", "", "", "", "", "", "Player", "Paper", "Ground"],
            "ignore": [["Paper", "Player"]]})");
        dir.Write("templates/Crate.json", R"({"name": "Crate", "layer": 7, "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "Rigidbody", "mass": 3, "drag": 0.1}]})");
        dir.Write("scenes/Street.json", R"({"objects": []})");
        runtime.SetContent(std::make_unique<ContentLibrary>(dir.Path(), runtime.Types()));
    }

    // Members are destroyed in reverse order, so the runtime goes before the directory its content
    // came from. `physics` is initialised from `runtime` and has to stay below it.
    TestSupport::TempDir dir;
    Runtime runtime;
    PhysicsService& physics = runtime.AddService<PhysicsService>();
};

TEST_F(PhysicsContent, LayersComeFromTheContentFile) {
    const LayerTable& layers = physics.Layers();
    EXPECT_EQ(layers.Find("Paper"), 7);
    EXPECT_EQ(layers.Name(8), "Ground");
    EXPECT_FALSE(layers.Collide(6, 7));
    EXPECT_FALSE(layers.Collide(7, 6));
    EXPECT_TRUE(layers.Collide(7, 8));
    EXPECT_EQ(layers.Find("Water"), -1) << "the file replaces the built-in names";
}

TEST_F(PhysicsContent, ASceneWithCollidersAndATemplatedBodyLoadsAndRuns) {
    dir.Write("scenes/Street.json", R"({"objects": [
        {"name": "Road", "layer": 8, "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Lamp", "position": [4, 1, 0],
         "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 2},
                        {"type": "SphereCollider", "isTrigger": true, "radius": 1.5, "center": [0, 1, 0]}]},
        {"template": "Crate", "position": [0, 3, 0]},
        {"name": "Eye", "components": [{"type": "Sensor", "mask": ["Paper", "Ground"]}]}
    ]})");
    ASSERT_TRUE(runtime.Scenes().LoadNow("Street"));
    Scene& scene = runtime.Scenes().Active();
    SceneObject* crate = scene.FindObject("Crate");
    ASSERT_NE(crate, nullptr);
    auto* body = crate->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 3);
    // The names "Paper" and "Ground" turn into the bits of layers 7 and 8.
    EXPECT_EQ(scene.FindObject("Eye")->GetComponent<Sensor>()->mask, LayerMask::Of(7) | LayerMask::Of(8));

    for (int i = 0; i < 150; ++i) runtime.Step(0.02f);
    // The road's top is at -0.5 + 0.5 = 0, so a unit crate rests with its centre at 0.5. Its layer
    // 7 and the road's layer 8 do collide.
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
    // Triggers have to be ignored here: the sphere, centred at y = 2, would also cross this ray at
    // y = 1 and be hit first, at about 3.88. The capsule alone gives 5 - 0.2 = 4.8.
    auto lamp = physics.Raycast({4, 1, -5}, {0, 0, 1}, 10, LayerMask::All(), QueryTriggers::Ignore);
    ASSERT_TRUE(lamp);
    EXPECT_NEAR(lamp->distance, 4.8f, 0.01f);
    // With the default arguments triggers do count, so the ray meets the sphere at 5 - 1.5 = 3.5.
    auto glow = physics.Raycast({4, 2, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(glow);
    EXPECT_NEAR(glow->distance, 3.5f, 1e-3f) << "the trigger sphere, centred one unit up";

    // A copy of the template made during play is simulated too.
    SceneObject& copy = Instantiate(*crate, glm::vec3(5, 4, 5), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(copy.Name(), "Crate");
    for (int i = 0; i < 150; ++i) runtime.Step(0.02f);
    EXPECT_NEAR(copy.GetTransform().Position().y, 0.5f, 0.03f);
    // The crate and its copy are the two bodies; the road and the lamp have colliders but no
    // Rigidbody and are not counted.
    EXPECT_EQ(scene.Extension<PhysicsWorld>().BodyCount(), 2u);
}

TEST_F(PhysicsContent, ABadLayerNameInAMaskRejectsTheFileNamingThePlace) {
    dir.Write("scenes/Street.json", R"({"objects": [
        {"name": "Eye", "components": [{"type": "Sensor", "mask": ["Paper", "Nowhere"]}]}]})");
    // Capturing starts just before the load, so the single error comes from the load itself.
    LogCapture log;
    EXPECT_FALSE(runtime.Scenes().LoadNow("Street"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors().front(), ::testing::HasSubstr("the name of a defined layer"));
}

TEST_F(PhysicsContent, ReplacingTheSceneTearsItsWorldDownWithoutEndHooks) {
    dir.Write("scenes/Street.json", R"({"objects": [
        {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"template": "Crate", "position": [0, 0.5, 0]}]})");
    ASSERT_TRUE(runtime.Scenes().LoadNow("Street"));
    // The crate starts resting on the road, so a few steps are enough to give the old world a live
    // contact to be torn down with.
    for (int i = 0; i < 10; ++i) runtime.Step(0.02f);
    EXPECT_EQ(runtime.Scenes().Active().Extension<PhysicsWorld>().ContactCount(), 1u);
    runtime.Scenes().ReplaceWithEmpty("Next");
    runtime.Step(0.02f);
    // FindExtension is asked because its pointer can say that there is none: the empty scene has
    // to get through a step without a physics world.
    EXPECT_EQ(runtime.Scenes().Active().FindExtension<PhysicsWorld>(), nullptr);
}

}  // namespace
