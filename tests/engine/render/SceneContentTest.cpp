// Render components and material assets read from content files.
#include "SceneTestSupport.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

// Writes scene and material JSON to a temporary folder, loads it through the content library and
// scene loader, and checks the resulting components or the logged errors. The constructor
// registers the render types and writes what the tests share, the build list and one material;
// Load then adds the scene under test and returns whether it was accepted. The last test needs
// none of this and builds meshes straight from part lists.
class SceneContentTest : public ::testing::Test {
protected:
    SceneContentTest() {
        // Load hands this type registry to the content library, so the render types have to be in
        // it by then.
        RegisterRenderTypes(rig.runtime.Types());
        // The one scene listed is the name that Load writes and asks for.
        dir.Write("content/build.json", R"({"scenes": ["Street"]})");
        dir.Write("content/resources/Brick.json",
                  R"({"type": "MaterialAsset", "kind": "Character", "color": "#cc3322",
                      "floats": [{"name": "_ColorScale", "value": 0.5}], "texture": ""})");
    }
    // A new library is made on each call, so a test can load a second scene under the same name.
    // The file must be written and the content set before LoadNow.
    bool Load(const std::string& scene) {
        dir.Write("content/scenes/Street.json", scene);
        rig.runtime.SetContent(std::make_unique<ContentLibrary>(dir.Path() / "content", rig.runtime.Types()));
        return rig.runtime.Scenes().LoadNow("Street");
    }

    SceneRig rig;
    TestSupport::TempDir dir;
};

TEST_F(SceneContentTest, SceneWithRenderComponentsLoads) {
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Cam", "position": [0, 5, -8], "rotation": [20, 0, 0],
         "components": [{"type": "CameraComponent", "fieldOfView": 55, "clearFlags": "SolidColor", "main": true}]},
        {"name": "Sun", "components": [{"type": "DirectionalLight", "intensity": 0.8}]},
        {"name": "Look", "components": [{"type": "RenderSettings", "fog": true, "fogDensity": 0.02, "saturation": 0.5}]},
        {"name": "House", "components": [{"type": "MeshRenderer",
            "parts": [{"shape": "Box", "size": [4, 3, 5], "position": [0, 1.5, 0]},
                      {"shape": "Cone", "radius": 3, "height": 2, "segments": 4, "position": [0, 4, 0],
                       "rotation": [0, 45, 0], "color": [0.5, 0.2, 0.1], "material": 1}],
            "materials": [{"asset": "Brick"}, {"asset": "Brick"}]}]},
        {"name": "Smoke", "components": [{"type": "ParticleSystem", "rateOverTime": 4,
            "bursts": [{"time": 0.5, "count": 3}], "startColor": [0.5, 0.5, 0.5, 1]}]}
    ]})"));
    CameraComponent* camera = CameraComponent::Main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->fieldOfView, 55.0f);
    EXPECT_EQ(camera->clearFlags, CameraClear::SolidColor);
    // Exact comparison works because 0.8 from the JSON, narrowed to float, is the same value as
    // the literal.
    EXPECT_EQ(rig.runtime.Scenes().FindFirst<DirectionalLight>()->intensity, 0.8f);
    EXPECT_EQ(rig.runtime.Scenes().FindFirst<RenderSettings>()->saturation, 0.5f);

    MeshRenderer* house = rig.runtime.Scenes().FindFirst<MeshRenderer>();
    ASSERT_TRUE(house);
    ASSERT_EQ(house->Parts().size(), 2u);
    EXPECT_EQ(house->Parts()[1].shape, PrimitiveShape::Cone);
    EXPECT_EQ(house->Parts()[1].segments, 4);
    ASSERT_EQ(house->SlotCount(), 2u);
    // Both slots name the one asset: one shared material.
    EXPECT_EQ(&house->SharedMaterial(0), &house->SharedMaterial(1));
    EXPECT_EQ(house->SharedMaterial().Kind(), ShaderKind::Character);
    EXPECT_EQ(house->SharedMaterial().GetFloat("_ColorScale"), 0.5f);
    // The asset's red is cc in hex, 204 of 255, which is 0.8.
    EXPECT_NEAR(house->SharedMaterial().BaseColor().r, 0.8f, 1e-3f);
    // The box names no material and falls into slot 0, the cone asks for slot 1, so two meshes
    // result.
    EXPECT_EQ(BuildSlotMeshes(house->Parts()).size(), 2u);

    ParticleSystem* smoke = rig.runtime.Scenes().FindFirst<ParticleSystem>();
    ASSERT_TRUE(smoke);
    ASSERT_EQ(smoke->bursts.size(), 1u);
    EXPECT_EQ(smoke->bursts[0].count, 3);
}

TEST_F(SceneContentTest, BadFieldsAreRejectedWithTheirPath) {
    LogCapture log;
    EXPECT_FALSE(Load(R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": {"shape": "Teapot"}}]}]})"));
    ASSERT_EQ(log.Errors().size(), 1u);
    // The path has to lead to the exact field, and the message also has to offer a shape name that
    // would be accepted.
    EXPECT_THAT(log.Errors()[0], HasSubstr("$.objects[0].components[0].mesh.shape"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("\"Box\""));
    // Without this the checks below would also see the first scene's error.
    log.Clear();
    EXPECT_FALSE(Load(R"({"objects": [{"components": [{"type": "MeshRenderer", "materials": [{"asset": "Nope"}]}]}]})"));
    // The number of messages is left open here; only the last one must carry the path.
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_THAT(log.Errors().back(), HasSubstr("$.objects[0].components[0].materials[0].asset"));
}

TEST(MeshDescriptionTest, SlotsAndKeys) {
    // The first part is a box, the default shape, in slot 2; the sphere lands in slot 0 by
    // default. The result reaches up to the highest slot used, which gives three meshes with an
    // empty one at index 1.
    const std::vector<MeshPart> parts = {MeshPart{.material = 2}, MeshPart{.shape = PrimitiveShape::Sphere}};
    const auto meshes = BuildSlotMeshes(parts);
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_GT(meshes[0].TriangleCount(), 12u);  // the sphere
    EXPECT_TRUE(meshes[1].indices.empty());
    // Six faces of two triangles each.
    EXPECT_EQ(meshes[2].TriangleCount(), 12u);  // the box
    EXPECT_TRUE(meshes[2].Validate().empty());

    // Placement and colour reach the vertices.
    const std::vector<MeshPart> moved = {
        MeshPart{.size = {2, 2, 2}, .position = {0, 5, 0}, .color = {1, 0, 0, 1}}};
    const MeshData box = BuildSlotMeshes(moved)[0];
    // A box 2 high centred at y 5 reaches from 5 - 1 = 4 to 5 + 1 = 6.
    EXPECT_NEAR(box.bounds.min.y, 4.0f, 1e-5f);
    EXPECT_NEAR(box.bounds.max.y, 6.0f, 1e-5f);
    EXPECT_EQ(box.colors[0], glm::vec4(1, 0, 0, 1));

    // The key must depend on the parts' values and not on where they are stored, so a copy of the
    // list gives an equal key.
    EXPECT_EQ(MeshKey(parts), MeshKey(std::vector<MeshPart>(parts)));
    EXPECT_NE(MeshKey(parts), MeshKey(moved));
}

}  // namespace
}  // namespace Engine::Testing
