// Scenes drawn through the RenderService on the software renderer, checked at pixels the
// camera's own conversions predict.
#include "RenderFixture.h"
#include "OffscreenSceneTest.h"

#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Visibility.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

using SceneRenderTest = OffscreenSceneTest;

// A camera 2 units up and pitched 15 degrees down meets the ground 2 / tan 15, about 7.5 units
// ahead, near z 1.5, so the box at z 2 lands close to the middle row of the picture.
TEST_F(SceneRenderTest, BoxShowsWhereTheCameraSaysAndTheRestIsClear) {
    CameraComponent& camera = rig.AddCamera({0, 2, -6}, {15, 0, 0});
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = Color::Black();
    MaterialAsset& red = rig.AddMaterial(ShaderKind::Unlit, {1, 0, 0, 1});
    // Right of the camera's axis: a mirrored picture would put it on the left.
    rig.AddBox({1.5f, 0, 2}, &red);
    rig.Step();
    ASSERT_EQ(render->FramesRendered(), 1);
    // The predicted pixels only match the picture read back if the runtime and the render target
    // agree on one size.
    EXPECT_EQ(rig.runtime.ScreenSize(), glm::vec2(kSize));

    const Image image = render->ReadFrame();
    const glm::vec3 centre = camera.WorldToScreenPoint({1.5f, 0, 2});
    // This checks the prediction itself. If the conversion and the renderer both mirrored x, they
    // would still agree with each other and the colour check below would pass.
    EXPECT_GT(centre.x, kSize.x / 2.0f);
    EXPECT_THAT(PixelAt(image, centre), ColorNear(glm::u8vec4(255, 0, 0, 255), 2));
    // The camera has x 0 and no yaw, so the point with x negated falls on the mirrored pixel,
    // which must show plain background.
    const glm::vec3 mirrored = camera.WorldToScreenPoint({-1.5f, 0, 2});
    EXPECT_THAT(PixelAt(image, mirrored), ColorNear(glm::u8vec4(0, 0, 0, 255), 2));
    EXPECT_EQ(render->LastStats().visibleItems, 1);
}

// The z flip of the left-handed camera turns windings around; the renderer must still
// draw the faces turned to the camera, which a sun shining from behind the camera lights
// fully, and not the far faces seen from inside.
TEST_F(SceneRenderTest, FacesTowardsTheCameraAreTheOnesDrawn) {
    CameraComponent& camera = rig.AddCamera({0, 0, -5});
    camera.clearFlags = CameraClear::SolidColor;
    SceneObject& sun = rig.scene->CreateObject("Sun");
    sun.AddComponent<DirectionalLight>();  // shining along +Z, like the camera looks
    // A low ambient keeps a face the sun does not reach well under the threshold of 200, so only a
    // sunlit face can pass.
    rig.scene->CreateObject("Settings").AddComponent<RenderSettings>().ambient = 0.2f;
    MaterialAsset& white = rig.AddMaterial(ShaderKind::Lit, Color::White());
    rig.AddBox({0, 0, 0}, &white);
    rig.Step();
    // The box is one unit wide and centred on the origin, so z -0.5 is the middle of the face
    // turned to the camera.
    const glm::u8vec4 centre = PixelAt(render->ReadFrame(), camera.WorldToScreenPoint({0, 0, -0.5f}));
    EXPECT_GT(centre.r, 200) << "the far, unlit faces were drawn";
}

TEST_F(SceneRenderTest, SkyFogAndSaturationComeFromTheSettings) {
    rig.AddCamera();
    auto& settings = rig.scene->CreateObject("Settings").AddComponent<RenderSettings>();
    // Both ends of the gradient get the same blue, so the expected colour does not depend on the
    // height of the pixel sampled.
    settings.skyTop = {0, 0, 1, 1};
    settings.skyBottom = {0, 0, 1, 1};
    rig.Step();
    EXPECT_THAT(render->ReadFrame().At(kSize.x / 2, kSize.y / 2), ColorNear(glm::u8vec4(0, 0, 255, 255), 3));
    settings.saturation = 0.0f;
    rig.Step();
    // Without saturation the pure blue sky must come out with three nearly equal channels; how
    // bright the grey is does not matter here.
    const glm::u8vec4 grey = render->ReadFrame().At(kSize.x / 2, kSize.y / 2);
    EXPECT_NEAR(grey.r, grey.b, 3);
    EXPECT_NEAR(grey.g, grey.b, 3);
    settings.fog = true;
    settings.fogDensity = 0.5f;
    // Changing the settings leaves the frame already drawn alone: LastFrame still describes the
    // previous step, and the density of 0.5 arrives only with the next one.
    EXPECT_EQ(render->LastFrame().fog.density, 0.0f);
    rig.Step();
    EXPECT_EQ(render->LastFrame().fog.density, 0.5f);
}

TEST_F(SceneRenderTest, MaterialInstanceChangesOneRendererOnly) {
    CameraComponent& camera = rig.AddCamera({0, 0, -6});
    camera.clearFlags = CameraClear::SolidColor;
    MaterialAsset& shirt = rig.AddMaterial(ShaderKind::Character, {1, 0, 0, 1});
    MeshRenderer& left = rig.AddBox({-1, 0, 0}, &shirt, "Left");
    MeshRenderer& right = rig.AddBox({1, 0, 0}, &shirt, "Right");
    // Both boxes use the very material the asset hands out, not copies of it. The addresses are
    // compared because equal values would not prove sharing.
    EXPECT_EQ(&left.SharedMaterial(), &right.SharedMaterial());
    EXPECT_EQ(&left.SharedMaterial(), &shirt.Shared());

    // The first call gives this renderer a material of its own and later calls return the same
    // one, so values set through it persist from frame to frame.
    Material& own = left.MaterialInstance();
    EXPECT_EQ(&left.MaterialInstance(), &own);  // made once
    EXPECT_NE(&own, &left.SharedMaterial());
    // A colour scale of 0 drains the red from the left box. The right one still reads 1 from the
    // shared material, which shows the write did not leak.
    own.SetFloat("_ColorScale", 0.0f);
    EXPECT_EQ(right.SharedMaterial().GetFloat("_ColorScale"), 1.0f);
    EXPECT_TRUE(left.HasMaterialInstance());
    EXPECT_FALSE(right.HasMaterialInstance());
    rig.Step();
    const Image image = render->ReadFrame();
    // Both samples lie on the front faces, half a unit nearer than the box centres, so the
    // predicted pixels belong to the surfaces seen.
    const glm::u8vec4 grey = PixelAt(image, camera.WorldToScreenPoint({-1, 0, -0.5f}));
    const glm::u8vec4 red = PixelAt(image, camera.WorldToScreenPoint({1, 0, -0.5f}));
    EXPECT_NEAR(grey.r, grey.g, 3);
    EXPECT_GT(red.r, red.g + 60);

    // Changing the shared material reaches every renderer without an instance.
    shirt.Shared().SetBaseColor({0, 1, 0, 1});
    rig.Step();
    const glm::u8vec4 green = PixelAt(render->ReadFrame(), camera.WorldToScreenPoint({1, 0, -0.5f}));
    EXPECT_GT(green.g, green.r + 60);
    // AddBox filled one material slot, so index 1 is past the end and must throw instead of
    // falling back to slot 0.
    EXPECT_THROW(left.SharedMaterial(1), Error);
}

TEST_F(SceneRenderTest, TexturesComeFromTheContentFolderAndAMissingOneShowsMagenta) {
    TestSupport::TempDir dir;
    // All four texels are the same green, so filtering and texture orientation cannot change the
    // sampled colour.
    Image(2, 2, glm::u8vec4(0, 255, 0, 255)).WritePng((dir.Path() / "grass.png").string());
    // Texture names are relative to this root, so it is set before the first frame needs
    // grass.png.
    render->Resources().SetContentRoot(dir.Path());
    CameraComponent& camera = rig.AddCamera({0, 0, -6});
    MaterialAsset& grass = rig.AddMaterial(ShaderKind::Unlit, Color::White());
    grass.texture = "grass.png";
    MaterialAsset& lost = rig.AddMaterial(ShaderKind::Unlit, Color::White());
    lost.texture = "lost.png";
    rig.AddBox({-1, 0, 0}, &grass);
    rig.AddBox({1, 0, 0}, &lost);
    // The capture must exist before the frames run, or the message about the missing file would be
    // missed.
    LogCapture log;
    // Two frames are needed: an error repeated for each frame would give two log lines, where one
    // is expected below.
    rig.Step(2);
    const Image image = render->ReadFrame();
    EXPECT_THAT(PixelAt(image, camera.WorldToScreenPoint({-1, 0, -0.5f})), ColorNear(glm::u8vec4(0, 255, 0, 255), 2));
    EXPECT_THAT(PixelAt(image, camera.WorldToScreenPoint({1, 0, -0.5f})), ColorNear(glm::u8vec4(255, 0, 255, 255), 2));
    ASSERT_EQ(log.Errors().size(), 1u);  // once, not every frame
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("lost.png"));
}

TEST_F(SceneRenderTest, SameDescriptionSharesOneGpuMesh) {
    rig.AddCamera({0, 0, -6});
    rig.AddBox({-1, 0, 0}, nullptr);
    rig.AddBox({1, 0, 0}, nullptr);
    // Only the size differs in what the mesh is made from. The two unit boxes share one mesh
    // despite their positions, and this one adds the second: 2 meshes for 3 draws.
    MeshRenderer& other = rig.AddBox({0, 1, 0}, nullptr, "Tall", {1, 2, 1});
    rig.Step();
    EXPECT_EQ(render->Resources().MeshCount(), 2u);
    EXPECT_EQ(render->LastFrame().items.size(), 3u);
    // A merged mesh with two material slots is two draws of the one renderer.
    other.parts = {MeshPart{}, MeshPart{.shape = PrimitiveShape::Sphere, .position = {0, 1, 0}, .material = 1}};
    other.materials = {nullptr, nullptr};
    // The parts were edited in place, so the renderer is told before the next frame that its mesh
    // description is different.
    other.MeshChanged();
    rig.Step();
    EXPECT_EQ(render->Resources().MeshCount(), 3u);
    // The two plain boxes give one draw each and the merged renderer gives two, one per material
    // slot: 1 + 1 + 2 = 4.
    EXPECT_EQ(render->LastFrame().items.size(), 4u);
}

// Described meshes get a far build where it saves triangles; a plain box has nothing to save.
TEST_F(SceneRenderTest, RoundPartsGetAFarBuildAndPlainBoxesDoNot) {
    rig.AddCamera({0, 0, -6});
    rig.AddBox({-1, 0, 0}, nullptr);
    MeshRenderer& round = rig.AddBox({1, 0, 0}, nullptr, "Round");
    round.parts = {MeshPart{.shape = PrimitiveShape::RoundedBox, .radius = 0.2f}};
    round.MeshChanged();
    rig.Step();
    ASSERT_EQ(render->LastFrame().items.size(), 2u);
    for (const DrawItem& item : render->LastFrame().items) {
        const bool rounded = item.model[3].x > 0.0f;
        EXPECT_EQ(&item.mesh->FarMesh() != item.mesh, rounded) << (rounded ? "rounded box" : "box");
        if (rounded) {
            EXPECT_LT(item.mesh->FarMesh().IndexCount() * 4, item.mesh->IndexCount());
        }
    }
}

// Visibility needs no drawing (tests/engine/render/VisibilityTest.cpp); drawn frames must
// not change what it reports or when.
class VisibilityJournal : public Component {
public:
    // Borrowed, and used by the hooks without a check, so it has to be set before the first frame
    // runs.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnBecameVisible() override { journal->push_back(GetSceneObject().Name() + " visible"); }
    void OnBecameInvisible() override { journal->push_back(GetSceneObject().Name() + " invisible"); }
};

// Runs one fixed walk on whichever rig it is given and returns the hooks in the order they fired,
// so a drawn and a headless run can be compared entry by entry. It adds the visibility service
// itself and therefore expects a rig without one.
std::vector<std::string> WalkPastTwoBoxes(SceneRig& rig) {
    rig.runtime.AddService<VisibilityService>(rig.runtime);
    std::vector<std::string> journal;
    CameraComponent& camera = rig.AddCamera();
    for (const char* name : {"Near", "Far"}) {
        MeshRenderer& box = rig.AddBox({0, 0, name[0] == 'N' ? 5.0f : 40.0f}, nullptr, name);
        box.GetSceneObject().AddComponent<VisibilityJournal>().journal = &journal;
    }
    for (int frame = 0; frame < 8; ++frame) {
        // The camera advances 7 units a frame, from z 0 to 49. It passes Near (z 5) between frames
        // 0 and 1, and Far (z 40) between frames 5 and 6, at 35 and 42.
        camera.GetTransform().SetPosition({0, 0, frame * 7.0f});
        rig.Step();
        // Written after the step, so hooks raised during a frame stand before that frame's own
        // entry. A hook that came one frame late would change the journal.
        journal.push_back("frame " + std::to_string(frame));
    }
    return journal;
}

TEST_F(SceneRenderTest, DrawnFramesRaiseTheSameVisibilityHooksAsHeadlessOnes) {
    const std::vector<std::string> drawn = WalkPastTwoBoxes(rig);
    // Makes sure the first walk really was drawn; otherwise two headless runs would be compared.
    ASSERT_EQ(render->FramesRendered(), 8);
    // The screen size is the same because its aspect ratio shapes what the camera can see.
    SceneRig headless{glm::vec2(kSize)};
    EXPECT_EQ(drawn, WalkPastTwoBoxes(headless));
    // Guards against an empty success: two journals without a single hook would also be equal.
    EXPECT_THAT(drawn, ::testing::Contains("Near invisible"));
}

class TestUi : public UiSource {
public:
    // Each call records one size, so the length of the list counts how often the source was asked.
    void BuildUi(UiLayer& layer, glm::vec2 screenSize) override {
        sizes.push_back(screenSize);
        layer.Add(UiRect{.position = {0, 0}, .size = {10, 10}, .color = {0, 1, 0, 1}});
    }
    std::vector<glm::vec2> sizes;
};

TEST_F(SceneRenderTest, UiSourcesDrawOverTheSceneEveryFrame) {
    rig.AddCamera();  // sky behind
    TestUi ui;
    render->AddUiSource(ui);
    // If the source were registered twice, two frames would record four sizes instead of the two
    // expected below.
    render->AddUiSource(ui);  // once is enough
    rig.Step(2);
    EXPECT_THAT(ui.sizes, ElementsAre(glm::vec2(kSize), glm::vec2(kSize)));
    EXPECT_THAT(render->ReadFrame().At(3, 3), ColorNear(glm::u8vec4(0, 255, 0, 255), 2));
    render->RemoveUiSource(ui);
    rig.Step();
    // Still 2 after a third frame, so the removed source was not asked again.
    EXPECT_EQ(ui.sizes.size(), 2u);
}

TEST_F(SceneRenderTest, NoCameraDrawsTheClearColourAndStillTheUi) {
    rig.AddBox({0, 0, 5}, nullptr);
    TestUi ui;
    render->AddUiSource(ui);
    rig.Step();
    // Without a camera the box is not even gathered for drawing, yet the UI source is still called
    // once.
    EXPECT_TRUE(render->LastFrame().items.empty());
    // This pixel lies outside the 10 x 10 rectangle of the UI, so it shows the clear colour alone.
    EXPECT_THAT(render->ReadFrame().At(50, 100), ColorNear(glm::u8vec4(0, 0, 0, 255), 1));
    EXPECT_EQ(ui.sizes.size(), 1u);
}

TEST_F(SceneRenderTest, DebugLinesLastTheirDurationInRealTime) {
    rig.AddCamera();
    // With no duration given, a line is good for a single frame.
    render->DrawLine({0, 0, 5}, {1, 0, 5}, Color::White());
    render->DrawLine({0, 0, 5}, {0, 1, 5}, Color::White(), 0.1f);
    // With the game clock stopped, a line that aged in game time would never go away.
    rig.runtime.GetTime().SetTimeScale(0.0f);  // real time, not game time
    rig.Step();
    EXPECT_EQ(render->LastFrame().lines.size(), 2u);
    rig.Step();
    EXPECT_EQ(render->LastFrame().lines.size(), 1u);
    // Together with the two frames before, that is 8 frames of 1/60 s, about 0.133 s, which is
    // past the 0.1 s asked for.
    rig.Step(6);
    EXPECT_EQ(render->LastFrame().lines.size(), 0u);
}

TEST_F(SceneRenderTest, SpritesAndScreenshots) {
    CameraComponent& camera = rig.AddCamera();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = Color::Black();
    SceneObject& object = rig.scene->CreateObject("Sign");
    object.GetTransform().SetPosition({0, 0, 5});
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.color = {1, 1, 0, 1};
    TestSupport::TempDir dir;
    const std::string path = (dir.Path() / "shot.png").string();
    // The request only takes effect with the next frame, so the file is there to load after Step.
    render->RequestScreenshot(path);
    rig.Step();
    const Image shot = Image::Load(path);
    EXPECT_EQ(shot.width, kSize.x);
    EXPECT_THAT(shot.At(kSize.x / 2, kSize.y / 2), ColorNear(glm::u8vec4(255, 255, 0, 255), 2));
    // Only the frame asked for is written.
    std::filesystem::remove(path);
    // With the file deleted, a request that stayed pending would write it again in this frame.
    rig.Step();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SceneRenderTest, ABlobShadowLiesUnderItsObjectOnlyWhileSunShadowsAreOffAndFadesAsItRises) {
    rig.AddCamera();
    auto& settings = rig.scene->CreateObject("Settings").AddComponent<RenderSettings>();
    SceneObject& resident = rig.scene->CreateObject("Resident");
    resident.GetTransform().SetPosition({1, 0, 5});
    auto& blob = resident.AddComponent<BlobShadow>();
    blob.radius = 0.5f;
    blob.opacity = 0.4f;
    rig.Step();
    EXPECT_TRUE(render->LastFrame().sprites.empty()) << "real shadows are on";

    settings.shadows = false;
    rig.Step();
    ASSERT_EQ(render->LastFrame().sprites.size(), 1u);
    // Copied, because the following steps replace the frame it came from.
    const Sprite spot = render->LastFrame().sprites[0];
    EXPECT_TRUE(spot.flat);
    EXPECT_TRUE(spot.round);
    // The spot lies 0.03 above the ground under the object, not at the object's own height.
    EXPECT_NEAR(glm::distance(spot.position, glm::vec3(1, 0.03f, 5)), 0.0f, 1e-5f);
    // The size is the full width: twice the radius of 0.5.
    EXPECT_FLOAT_EQ(spot.size.x, 1.0f);
    EXPECT_FLOAT_EQ(spot.color.a, 0.4f);

    resident.GetTransform().SetPosition({1, 1, 5});  // mid-leap: on the ground still, fainter
    rig.Step();
    ASSERT_EQ(render->LastFrame().sprites.size(), 1u);
    EXPECT_FLOAT_EQ(render->LastFrame().sprites[0].position.y, 0.03f);
    // One unit up halves the opacity from 0.4 to 0.2 while the spot stays on the ground.
    EXPECT_FLOAT_EQ(render->LastFrame().sprites[0].color.a, 0.2f);
    resident.GetTransform().SetPosition({1, 3, 5});
    rig.Step();
    // Three units up the sprite is left out of the frame altogether, not kept with zero alpha.
    EXPECT_TRUE(render->LastFrame().sprites.empty());
}

}  // namespace
}  // namespace Engine::Testing
