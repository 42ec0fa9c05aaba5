// The 3D passes drawn for real on the software renderer, checked at known pixels.
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"

#include <gmock/gmock.h>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

// Draws small 3D scenes into a 64 x 64 target and checks colours at chosen pixels along with the
// renderer's counters. A test fills frame_ with mesh items, sprites, lines or ribbons and calls
// Draw, which returns the image and replaces stats_, so counters have to be read before the next
// Draw. PixelOf uses the frame's camera to find where a world point lands. Items hold pointers to
// their mesh and material, which must therefore live until the last Draw; in return, a material
// changed between draws takes effect without adding the item again.
constexpr int kSize = 64;

// Divides by w, then maps -1..1 to 0..64, so a point in the middle of the view gives pixel 32.
// Rows count upwards, as in Image. The point must be in front of the camera and inside the view,
// and the camera must use the whole target.
glm::ivec2 PixelOf(const Camera& camera, glm::vec3 world) {
    const glm::vec4 clip = camera.ViewProjection() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2((ndc * 0.5f + 0.5f) * static_cast<float>(kSize));
}

// Distance between the strongest and weakest colour channel: 0 for any grey, 255 for pure red.
// Alpha is left out. The int variables keep the subtraction from being done in 8 bits.
int Spread(glm::u8vec4 c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo;
}

class ScenePixelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        box_ = Mesh::Create(Primitives::Box());
        // The aspect ratio of 1 matches the square target. From 5 units away the view is about 4.1
        // units wide at the origin.
        frame_.camera = Camera::LookAt({0, 0, 5}, {0, 0, 0}, 45.0f, 1.0f);
        frame_.sky.enabled = false;
        frame_.clearColor = {0, 0, 0, 1};
    }
    // The mesh is released while the suite's graphics context still exists.
    void TearDown() override { box_.reset(); }

    // Only addresses are stored, so a temporary mesh or material must not be passed.
    void Add(const Mesh& mesh, const Material& material, glm::mat4 model = glm::mat4(1.0f)) {
        frame_.items.push_back({&mesh, &material, model});
    }
    // Items stay in frame_ afterwards, so calling this again draws the same scene with whatever
    // the test has changed since.
    Image Draw() {
        RenderTarget target(kSize, kSize);
        stats_ = GetRenderer().Render(frame_, target);
        return target.ReadPixels();
    }

    std::shared_ptr<Mesh> box_;
    Frame frame_;
    FrameStats stats_;
};

TEST_F(ScenePixelTest, UnlitBoxShowsItsColourInTheMiddle) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Add(*box_, red);
    const Image image = Draw();
    // The front face is 4.5 units away, where half the view is about 1.86 units. The half width of
    // 0.5 then covers about 8.6 pixels on each side of the middle, which leaves (2, 2) well
    // outside.
    EXPECT_THAT(image.At(32, 32), ColorNear(glm::u8vec4(255, 0, 0, 255), 0));
    EXPECT_THAT(image.At(2, 2), ColorNear(glm::u8vec4(0, 0, 0, 255), 0));
    EXPECT_EQ(stats_.meshBatches, 1);
    EXPECT_EQ(stats_.drawCalls, 2);  // the box and the grading pass
}

TEST_F(ScenePixelTest, LitBoxIsBrighterOnItsSunnySide) {
    frame_.camera = Camera::LookAt({3, 2.5f, 3}, {0, 0, 0}, 45.0f, 1.0f);
    frame_.sun.direction = {-1, 0, 0};  // shining onto the +x face
    frame_.sun.ambient = 0.2f;
    const Material white(ShaderKind::Lit, {1, 1, 1, 1});
    Add(*box_, white);
    const Image image = Draw();
    const auto sunny = PixelOf(frame_.camera, {0.5f, 0, 0});
    const auto shaded = PixelOf(frame_.camera, {0, 0, 0.5f});
    EXPECT_GT(image.At(sunny.x, sunny.y).r, 230);
    // The sunlight runs parallel to the +z face, so only the ambient 0.2 is left: 51 of 255.
    EXPECT_NEAR(image.At(shaded.x, shaded.y).r, 0.2 * 255, 3);
}

TEST_F(ScenePixelTest, FogPullsAFarObjectTowardTheFogColour) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    frame_.camera = Camera::LookAt({0, 0, 0}, {0, 0, -1}, 45.0f, 1.0f);
    Add(*box_, red, glm::translate(glm::mat4(1), {0, -0.8f, -3}));                                 // near, low
    Add(*box_, red, glm::translate(glm::mat4(1), {0, 4, -40}) * glm::scale(glm::mat4(1), glm::vec3(8)));  // far, top
    frame_.fog = {{0, 0, 1}, 0.05f};
    const Image image = Draw();
    // Both points lie on the faces turned to the camera: the unit box at z -3 has its face at
    // -2.5, and the box scaled by 8 at -40 has its face at -36.
    const auto nearPx = PixelOf(frame_.camera, {0, -0.5f, -2.5f});
    const auto farPx = PixelOf(frame_.camera, {0, 4, -36});
    const auto nearColor = image.At(nearPx.x, nearPx.y), farColor = image.At(farPx.x, farPx.y);
    // exp(-0.05 * 36) keeps about 17 % of the far box's red; the near one keeps about 88 %.
    EXPECT_GT(nearColor.r, 210);
    EXPECT_LT(nearColor.b, 40);
    EXPECT_LT(farColor.r, 60);
    EXPECT_GT(farColor.b, 190);
}

TEST_F(ScenePixelTest, SaturationZeroMakesARedBoxGrey) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Add(*box_, red);
    frame_.saturation = 0.0f;
    const auto grey = Draw().At(32, 32);
    EXPECT_LE(Spread(grey), 1);
    // Without saturation only the brightness is left, in which red weighs 0.299, so about 76. At
    // 0.5 the result is halfway between 255 and 76, about 166.
    EXPECT_NEAR(grey.r, 0.299 * 255, 2);
    frame_.saturation = 0.5f;
    const auto half = Draw().At(32, 32);
    EXPECT_NEAR(half.r, (255 + 0.299 * 255) / 2, 2);
}

TEST_F(ScenePixelTest, ColorScaleZeroGreysACharacter) {
    // The face must be well lit, or the colour would be too dark for the spread expected below.
    frame_.sun.direction = {0, 0, -1};  // straight onto the face the camera sees
    Material skin(ShaderKind::Character, {1, 0.2f, 0.1f, 1});
    Add(*box_, skin);
    EXPECT_GT(Spread(Draw().At(32, 32)), 150);
    skin.SetFloat("_ColorScale", 0.0f);
    EXPECT_LE(Spread(Draw().At(32, 32)), 1);
}

TEST_F(ScenePixelTest, OutlineShowsAroundTheMeshUntilFadedOut) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Material outline(ShaderKind::Outline, {0, 1, 0, 1});
    outline.SetFloat("_OutlineWidth", 0.15f);
    Add(*box_, red);
    Add(*box_, outline);
    // Just outside the box's right edge; the hull there is a sliver seen edge-on, which
    // multisampling covers only in part.
    const auto rim = PixelOf(frame_.camera, {0.58f, 0, 0.5f});
    const Image shown = Draw();
    // The coverage of this pixel is not known beforehand, so its brightness is measured and the
    // faded result below is compared with half of it.
    const int full = shown.At(rim.x, rim.y).g;
    EXPECT_GT(full, 150);
    EXPECT_THAT(shown.At(rim.x, rim.y), ColorNear(glm::u8vec4(0, full, 0, 255), 0));
    EXPECT_THAT(shown.At(32, 32), ColorNear(glm::u8vec4(255, 0, 0, 255), 0));  // the hull stays behind
    EXPECT_EQ(stats_.meshBatches, 2);

    outline.SetFloat("_Fade", 0.5f);
    EXPECT_THAT(Draw().At(rim.x, rim.y), ColorNear(glm::u8vec4(0, full / 2, 0, 255), 2));

    outline.SetFloat("_Fade", 0.0f);
    EXPECT_THAT(Draw().At(rim.x, rim.y), ColorNear(glm::u8vec4(0, 0, 0, 255), 0));
    // A fully faded outline is not drawn at all, not merely invisible: only the red box's batch is
    // left.
    EXPECT_EQ(stats_.meshBatches, 1);
}

TEST_F(ScenePixelTest, SkyGoesFromBottomColourToTopColour) {
    frame_.sky = {true, {0, 0, 1}, {1, 1, 0}};
    const Image image = Draw();
    // The middle of row 0 is half a pixel up, 0.5 / 64 or about 0.8 % of the way to the top
    // colour, hence 253 and 2 instead of 255 and 0. Row 63 mirrors this.
    EXPECT_THAT(image.At(32, 0), ColorNear(glm::u8vec4(253, 253, 2, 255), 4));
    EXPECT_THAT(image.At(32, 63), ColorNear(glm::u8vec4(2, 2, 253, 255), 4));
    EXPECT_THAT(image.At(32, 32), ColorNear(glm::u8vec4(128, 128, 128, 255), 4));
}

TEST_F(ScenePixelTest, CullingWritesVisibilityAndSkipsTheDraw) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Add(*box_, red);
    Add(*box_, red, glm::translate(glm::mat4(1), {0, 0, 20}));   // behind the camera
    Add(*box_, red, glm::translate(glm::mat4(1), {50, 0, 0}));   // far to the side
    frame_.items.push_back({nullptr, &red, glm::mat4(1)});         // nothing to draw
    Draw();
    EXPECT_TRUE(frame_.items[0].visible);
    EXPECT_FALSE(frame_.items[1].visible);
    EXPECT_FALSE(frame_.items[2].visible);
    // An item without a mesh is not an error; it is marked invisible and counted among the three
    // culled items.
    EXPECT_FALSE(frame_.items[3].visible);
    EXPECT_EQ(stats_.visibleItems, 1);
    EXPECT_EQ(stats_.culledItems, 3);

    // Visibility is worked out again for each frame, so a new transform is enough to bring the
    // item back.
    frame_.items[1].model = glm::translate(glm::mat4(1), {0.5f, 0, 0});  // moved into view
    Draw();
    EXPECT_TRUE(frame_.items[1].visible);
}

TEST_F(ScenePixelTest, SameMeshAndMaterialDrawAsOneBatch) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1}), blue(ShaderKind::Unlit, {0, 0, 1, 1});
    const auto sphere = Mesh::Create(Primitives::Sphere(0.2f, 8, 4));
    // Interleaved on purpose: sorting must bring equal pairs together.
    for (int i = 0; i < 10; ++i) {
        const auto at = glm::translate(glm::mat4(1), {-1.0f + 0.2f * static_cast<float>(i), 0, 0});
        // The centres run from x -1.0 to 0.8, inside the view, so that culling removes none of the
        // 20 items and the batch count depends on sorting alone.
        Add(*box_, i % 2 ? red : blue, at * glm::scale(glm::mat4(1), glm::vec3(0.1f)));
        Add(*sphere, red, at);
    }
    Draw();
    EXPECT_EQ(stats_.visibleItems, 20);
    EXPECT_EQ(stats_.meshBatches, 3);  // red boxes, blue boxes, red spheres
}

TEST_F(ScenePixelTest, InstancesInOneBatchEachUseTheirOwnTransform) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    // If both instances used one transform, one of the two sides would stay black. The boxes end
    // at x -0.75 and 0.75, which leaves the middle empty.
    Add(*box_, red, glm::translate(glm::mat4(1), {-1, 0, 0}) * glm::scale(glm::mat4(1), glm::vec3(0.5f)));
    Add(*box_, red, glm::translate(glm::mat4(1), {1, 0, 0}) * glm::scale(glm::mat4(1), glm::vec3(0.5f)));
    const Image image = Draw();
    const auto left = PixelOf(frame_.camera, {-1, 0, 0.25f}), right = PixelOf(frame_.camera, {1, 0, 0.25f});
    EXPECT_EQ(stats_.meshBatches, 1);
    EXPECT_THAT(image.At(left.x, left.y), ColorNear(glm::u8vec4(255, 0, 0, 255), 0));
    EXPECT_THAT(image.At(right.x, right.y), ColorNear(glm::u8vec4(255, 0, 0, 255), 0));
    EXPECT_THAT(image.At(32, 32), ColorNear(glm::u8vec4(0, 0, 0, 255), 0));
}

TEST_F(ScenePixelTest, BrokenMeshLogsOnceAndShowsTheMagentaPlaceholder) {
    LogCapture log;
    MeshData broken = Primitives::Quad();
    // An index far beyond the quad's vertices makes the mesh invalid.
    broken.indices[0] = 77;
    const auto mesh = Mesh::Create(broken, "fence.mesh");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("fence.mesh"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("index 77"));
    EXPECT_TRUE(mesh->IsPlaceholder());
    // The material is white, so exact magenta can only come from the placeholder.
    const Material white(ShaderKind::Unlit);
    Add(*mesh, white);
    EXPECT_THAT(Draw().At(32, 32), ColorNear(glm::u8vec4(255, 0, 255, 255), 0));
}

TEST_F(ScenePixelTest, SpriteFacesTheCameraAndBlends) {
    frame_.camera = Camera::LookAt({5, 0, 0}, {0, 0, 0}, 45.0f, 1.0f);  // from the side: a flat quad would vanish
    // Half-transparent red over the black background gives 128.
    frame_.sprites.push_back({{0, 0, 0}, {1, 1}, {1, 0, 0, 0.5f}});
    const Image image = Draw();
    EXPECT_THAT(image.At(32, 32), ColorNear(glm::u8vec4(128, 0, 0, 255), 2));
    EXPECT_THAT(image.At(2, 2), ColorNear(glm::u8vec4(0, 0, 0, 255), 0));
}

// An additive sprite adds its light to what is behind it (a flash over a red wall turns
// it yellow, never covers it), and it does so even when a plain sprite nearer the camera
// was listed after it: the plain one still blends over the wall as before.
TEST_F(ScenePixelTest, AdditiveSpritesAddLightWhilePlainOnesCover) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Add(*box_, red, glm::scale(glm::mat4(1), {10, 10, 1}));
    Sprite flash{{0, 0, 1}, {0.6f, 0.6f}, {0, 1, 0, 0.5f}};
    flash.additive = true;
    frame_.sprites.push_back(flash);
    frame_.sprites.push_back({{0.6f, 0, 1.2f}, {0.5f, 0.5f}, {0, 0, 1, 0.5f}});
    const Image image = Draw();
    EXPECT_THAT(image.At(32, 32), ColorNear(glm::u8vec4(255, 128, 0, 255), 3)) << "red plus half green";
    EXPECT_THAT(image.At(2, 2), ColorNear(glm::u8vec4(255, 0, 0, 255), 0)) << "the wall alone";
}

TEST_F(ScenePixelTest, ParticlesMaterialIsBlendedOverWhatIsBehind) {
    const Material blue(ShaderKind::Unlit, {0, 0, 1, 1});
    const Material glow(ShaderKind::Particles, {1, 0, 0, 0.5f});
    const auto quad = Mesh::Create(Primitives::Quad());
    // Drawn in list order, the glow would have only black behind it to blend with. It has to wait
    // for the opaque box, which gives half red and half blue.
    Add(*quad, glow, glm::translate(glm::mat4(1), {0, 0, 1}));  // in front, listed first on purpose
    Add(*box_, blue);
    EXPECT_THAT(Draw().At(32, 32), ColorNear(glm::u8vec4(128, 0, 128, 255), 2));
}

TEST_F(ScenePixelTest, DebugLineIsDrawn) {
    frame_.lines.push_back({{-3, 0, 0}, {3, 0, 0}, {0, 1, 0, 1}});
    const Image image = Draw();
    // Multisampled, a one-pixel line may share its coverage between two rows.
    int green = 0;
    // The line runs along y 0, on the border between rows 31 and 32. Adding up the rows around it
    // gives the full green however the coverage is split.
    for (int y = 30; y <= 33; ++y) green += image.At(10, y).g;
    EXPECT_GE(green, 200);
    EXPECT_THAT(image.At(10, 50), ColorNear(glm::u8vec4(0, 0, 0, 255), 0));
}

// A kept patch leaves what it covers in colour while the rest greys, with a soft edge.
TEST_F(ScenePixelTest, AKeptPatchStaysInColourWhileTheRestGreys) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Add(*box_, red, glm::translate(glm::mat4(1), {-1.2f, 0, 0}) * glm::scale(glm::mat4(1), glm::vec3(0.8f)));
    Add(*box_, red, glm::translate(glm::mat4(1), {1.2f, 0, 0}) * glm::scale(glm::mat4(1), glm::vec3(0.8f)));
    frame_.saturation = 0.0f;
    const glm::ivec2 left = PixelOf(frame_.camera, {-1.2f, 0, 0.4f});
    const glm::ivec2 right = PixelOf(frame_.camera, {1.2f, 0, 0.4f});
    frame_.keptColors = {{(static_cast<float>(left.x) + 0.5f) / kSize, (static_cast<float>(left.y) + 0.5f) / kSize, 0.15f}};
    const Image image = Draw();
    EXPECT_GT(Spread(image.At(left.x, left.y)), 200) << "the kept box keeps its red";
    EXPECT_LE(Spread(image.At(right.x, right.y)), 1) << "the other is grey";
    frame_.saturation = 1.0f;
    EXPECT_GT(Spread(Draw().At(right.x, right.y)), 200) << "a patch never greys what the grading leaves";
}

TEST_F(ScenePixelTest, UiStaysInColourWhenTheSceneIsGreyed) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Add(*box_, red);
    frame_.saturation = 0.0f;
    UiLayer ui;
    ui.Add(UiRect{.position = {0, 0}, .size = {8, 8}, .color = {0, 1, 0, 1}});
    // Draw has no UI parameter, so the target is made here. The grading must be applied before the
    // UI, or the green square would turn grey as well.
    RenderTarget target(kSize, kSize);
    GetRenderer().Render(frame_, ui, target);
    const Image image = target.ReadPixels();
    EXPECT_THAT(image.At(4, 4), ColorNear(glm::u8vec4(0, 255, 0, 255), 0));
    EXPECT_LE(Spread(image.At(32, 32)), 1);
}

TEST_F(ScenePixelTest, CameraViewportLimitsTheScene) {
    const Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    Add(*box_, red, glm::scale(glm::mat4(1), glm::vec3(3)));  // fills the view
    // The left half of the target. PixelOf does not know about the viewport, so the checks use
    // fixed pixels in the middle of each half.
    frame_.camera.viewport = {0, 0, 32, 64};
    const Image image = Draw();
    EXPECT_THAT(image.At(16, 32), ColorNear(glm::u8vec4(255, 0, 0, 255), 0));
    EXPECT_THAT(image.At(48, 32), ColorNear(glm::u8vec4(0, 0, 0, 255), 0));
}

// A box standing on a plane, the sun low from +x: its shadow lies on the -x side, touching
// the box's foot (no gap a large bias would leave), and the sunny plane around is one even
// colour (no acne).
TEST_F(ScenePixelTest, BoxCastsAShadowOnThePlaneWhereItBlocksTheSun) {
    const auto plane = Mesh::Create(Primitives::Plane({12, 12}));
    const Material white(ShaderKind::Lit, {1, 1, 1, 1});
    frame_.camera = Camera::LookAt({0, 7, -5}, {-0.5f, 0, 0}, 45.0f, 1.0f);
    frame_.sun.direction = glm::normalize(glm::vec3(-1, -1, 0));
    frame_.sun.ambient = 0.2f;
    frame_.shadows = Shadows{.enabled = true, .distance = 20.0f, .strength = 1.0f};
    Add(*plane, white);
    Add(*box_, white, glm::translate(glm::mat4(1), {0, 0.5f, 0}));
    // The sun stands at 45 degrees, so the box, 1 high, throws a shadow 1 long: from its side at x
    // -0.5 to x -1.5, within z -0.5 to 0.5. The first list lies inside that area. The second lies
    // outside it, with x -2.5 past the shadow's end and z 1.5 and -1.5 to its sides.
    const glm::vec3 shadowed[] = {{-1.0f, 0, 0}, {-1.4f, 0, 0.3f}, {-0.6f, 0, -0.3f}};
    const glm::vec3 sunny[] = {{1.5f, 0, 0}, {-1.0f, 0, 1.5f}, {-1.0f, 0, -1.5f}, {-2.5f, 0, 0}, {0, 0, 2.5f}};

    Image image = Draw();
    EXPECT_GE(stats_.shadowDrawCalls, 1);
    const auto at = [&](const Image& i, glm::vec3 p) { const auto px = PixelOf(frame_.camera, p); return i.At(px.x, px.y); };
    const int lit = at(image, sunny[0]).r;
    EXPECT_GT(lit, 200);
    for (const glm::vec3& p : sunny) EXPECT_NEAR(at(image, p).r, lit, 2) << "acne or a stray shadow at x " << p.x << " z " << p.z;
    // At full strength the shadow takes away all sunlight and leaves the ambient 0.2, which is 51.
    for (const glm::vec3& p : shadowed) EXPECT_NEAR(at(image, p).r, 0.2 * 255, 8) << "no shadow at x " << p.x << " z " << p.z;

    // The same points must be lit again with shadows off, which shows that they were dark because
    // of the shadow and not covered by the box or shaded for another reason.
    frame_.shadows.enabled = false;
    image = Draw();
    EXPECT_EQ(stats_.shadowDrawCalls, 0);
    for (const glm::vec3& p : shadowed) EXPECT_NEAR(at(image, p).r, lit, 2);
}

// Shadow work is left out where no shadow can show, without losing one that can: a box far
// down the street goes into no shadow map, and a street long enough that most of it lies
// past the shadow distance still takes the shadow on its near end.
TEST_F(ScenePixelTest, ShadowWorkStopsWhereNoShadowCanShow) {
    const auto street = Mesh::Create(Primitives::Plane({12, 200}));
    const Material white(ShaderKind::Lit, {1, 1, 1, 1});
    const Material grey(ShaderKind::Lit, {0.5f, 0.5f, 0.5f, 1});
    frame_.camera = Camera::LookAt({0, 3, -8}, {0, 0, 4}, 45.0f, 1.0f);
    frame_.sun.direction = glm::normalize(glm::vec3(-1, -1, 0));
    frame_.sun.ambient = 0.2f;
    frame_.shadows = Shadows{.enabled = true, .distance = 20.0f, .strength = 1.0f};
    Add(*street, white, glm::translate(glm::mat4(1), {0, 0, 95}));  // from 5 m behind the box to 195 m past it
    Add(*box_, white, glm::translate(glm::mat4(1), {0, 0.5f, 0}));
    // The different material keeps this box out of the near box's batch. With a shared material
    // both could go out in one call, and the shadow draw count would not reveal the extra box.
    Add(*box_, grey, glm::translate(glm::mat4(1), {0, 0.5f, 60}));

    const Image image = Draw();
    EXPECT_EQ(stats_.visibleItems, 3);
    // Two calls account for the street and the near box. The far box stands 68 units from the
    // camera along z, far beyond the shadow distance of 20.
    EXPECT_EQ(stats_.shadowDrawCalls, 2) << "the far box was drawn into the shadow map";
    const auto at = [&](glm::vec3 p) { const auto px = PixelOf(frame_.camera, p); return image.At(px.x, px.y); };
    const int lit = at({1.5f, 0, 0}).r;
    EXPECT_GT(lit, 200);
    EXPECT_NEAR(at({-1.0f, 0, 0}).r, 0.2 * 255, 8) << "no shadow beside the box";
    EXPECT_NEAR(at({-1.0f, 0, 3.0f}).r, lit, 2);
}

// A mesh with a far build is drawn with it past the detail distance, and the shadow map
// always takes the far build: the sunny side of a round shape must not fall into the
// shadow of its own cheaper outline.
TEST_F(ScenePixelTest, FarBuildsDrawPastTheDetailDistanceAndCastWithoutShadowingTheirOwnSurface) {
    const auto sphere = Mesh::Create(Primitives::Sphere(1.0f, 32, 21));
    const auto farSphere = Mesh::Create(Primitives::Sphere(1.0f, 16, 10));
    sphere->SetFarMesh(farSphere);
    const Material white(ShaderKind::Lit, {1, 1, 1, 1});
    frame_.sun.direction = glm::normalize(glm::vec3(-1, -0.5f, -1));
    frame_.sun.ambient = 0.2f;
    Add(*sphere, white);
    const long fullTriangles = sphere->IndexCount() / 3, farTriangles = farSphere->IndexCount() / 3;

    frame_.shadows = Shadows{.enabled = false};
    const Image unshadowed = Draw();
    EXPECT_EQ(stats_.triangles, fullTriangles);
    frame_.shadows = Shadows{.enabled = true, .distance = 20.0f, .strength = 1.0f};
    const Image shadowed = Draw();
    EXPECT_EQ(stats_.triangles, fullTriangles);
    EXPECT_EQ(stats_.shadowTriangles, farTriangles);
    int darkened = 0, sunny = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (unshadowed.At(x, y).r < 0.5 * 255) continue;  // the terminator and the dark side
            ++sunny;
            darkened += shadowed.At(x, y).r + 3 < unshadowed.At(x, y).r ? 1 : 0;
        }
    EXPECT_GT(sunny, 300);
    EXPECT_EQ(darkened, 0) << "the far build shadows the sphere's own sunny side";

    frame_.detailDistance = 3.0f;  // the sphere's nearest point is 4 away
    Draw();
    EXPECT_EQ(stats_.triangles, farTriangles);
    frame_.detailDistance = 4.5f;
    frame_.items.front().mesh = sphere.get();  // the frame's item now points at the far build
    Draw();
    EXPECT_EQ(stats_.triangles, fullTriangles);
}

// Multisampling: pixels that a slanted edge crosses get a share of both sides.
TEST_F(ScenePixelTest, DiagonalEdgeIsSmoothedWithInBetweenColours) {
    const Material white(ShaderKind::Unlit, {1, 1, 1, 1});
    // Turning the box about the view axis keeps its face towards the camera and makes its outline
    // slanted, so that edges cross pixels at many different positions.
    Add(*box_, white, glm::rotate(glm::mat4(1), glm::radians(30.0f), {0, 0, 1}));
    const Image image = Draw();
    int between = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) between += image.At(x, y).r > 40 && image.At(x, y).r < 215 ? 1 : 0;
    // Inside the box pixels are 255 and outside they are 0, so values between 40 and 215 come from
    // partly covered edge pixels.
    EXPECT_GT(between, 20) << "every edge pixel is all or nothing";
    EXPECT_THAT(image.At(32, 32), ColorNear(glm::u8vec4(255, 255, 255, 255), 0));
}

TEST_F(ScenePixelTest, VignetteDarkensTheCornersAndContrastDeepensDarkTones) {
    const Material grey(ShaderKind::Unlit, {0.3f, 0.3f, 0.3f, 1});
    Add(*box_, grey, glm::scale(glm::mat4(1), glm::vec3(4)));  // fills the view
    // The flat grey fills the view, so this corner value also serves as the reference for the
    // centre.
    const int plain = Draw().At(2, 2).r;
    frame_.post.vignette = 1.0f;
    Image image = Draw();
    EXPECT_LT(image.At(1, 1).r, plain - 20);
    EXPECT_NEAR(image.At(32, 32).r, plain, 1);
    // Assigning a whole new PostEffects also drops the vignette set above, so only contrast acts
    // on the next frame.
    frame_.post = PostEffects{.contrast = 1.0f};
    // The curve is 3x² - 2x³: for 0.3 that is 0.27 - 0.054 = 0.216, or about 55 instead of 76, a
    // drop of about 21.
    EXPECT_LT(Draw().At(32, 32).r, plain - 10);  // 0.3 on the S-curve is 0.216
}

TEST_F(ScenePixelTest, RibbonIsOneUnbrokenStripThatTapers) {
    // Five points run from x 1.5 to -1.5 while the width shrinks from 0.5 to 0.1. Only the first
    // has the last field set, which marks the start of a strip, so the others continue it.
    for (int i = 0; i <= 4; ++i)
        frame_.ribbons.push_back({{1.5f - 0.75f * static_cast<float>(i), 0, 0}, 0.5f - 0.1f * static_cast<float>(i),
                                  {1, 0, 0, 1}, i == 0});
    const Image image = Draw();
    const auto from = PixelOf(frame_.camera, {1.4f, 0, 0}), to = PixelOf(frame_.camera, {-1.4f, 0, 0});
    // Each column between the two ends is checked, so a gap at any joint between segments would be
    // found.
    for (int x = to.x; x <= from.x; ++x) EXPECT_GT(image.At(x, from.y).r, 200) << "a gap at x " << x;
    // The ribbon is about 0.49 wide at x 1.4 and about 0.11 wide at x -1.4, so a point 0.15 above
    // its middle line is covered only at the wide end.
    const auto wide = PixelOf(frame_.camera, {1.4f, 0.15f, 0}), narrow = PixelOf(frame_.camera, {-1.4f, 0.15f, 0});
    EXPECT_GT(image.At(wide.x, wide.y).r, 200);
    EXPECT_LT(image.At(narrow.x, narrow.y).r, 30);
}

}  // namespace
}  // namespace Engine::Testing
