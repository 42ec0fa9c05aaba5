// Canvases drawn for real on the software renderer, checked at known pixels.
#include "UiFixture.h"

#include "engine/render/GraphicsContext.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

namespace UiTest {
namespace {

const glm::ivec4 kBlack{0, 0, 0, 255};
const glm::ivec4 kRed{255, 0, 0, 255};

// Compares all four channels, alpha included, each against the same tolerance; 0 demands an exact
// match.
MATCHER_P2(ColorNear, expected, tolerance, "") {
    // Signed ints, so a channel darker than expected gives a negative difference for abs and does
    // not wrap round.
    const glm::ivec4 got(arg);
    *result_listener << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ")";
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - expected[i]) > tolerance) return false;
    return true;
}

// One offscreen context and renderer for the suite (a context per test would dominate the
// run on the software renderer); a machine without one fails every test with the reason.
class UiPixels : public UiFixture {
protected:
    // An exception from either constructor is kept as text and leaves renderer_ empty, which SetUp
    // turns into a failure with that reason for each test.
    static void SetUpTestSuite() {
        try {
            // Set before the context is created, and the last argument overrides a value already
            // in the environment.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            context_ = std::make_unique<Engine::GraphicsContext>(
                Engine::WindowOptions{.headless = true, .width = 64, .height = 64});
            // Built after the context, as it needs a current one to create its OpenGL objects.
            renderer_ = std::make_unique<Engine::Renderer>();
        } catch (const std::exception& error) {
            setupError_ = error.what();
        }
    }
    static void TearDownTestSuite() {
        // The reverse of construction: the renderer's OpenGL objects go while their context still
        // exists.
        renderer_.reset();
        context_.reset();
    }
    // A fatal failure in SetUp makes googletest skip the test body, so Draw() is not reached
    // without a renderer.
    void SetUp() override { ASSERT_TRUE(renderer_) << "No offscreen OpenGL context: " << setupError_; }
    // Textures made by a test go before the context does.
    void TearDown() override {
        // Replacing the scene drops the components and the textures they hold; the service's own
        // textures are released next.
        runtime.Scenes().ReplaceWithEmpty("Empty");
        ui.Textures().Release();
    }

    // The canvases over black, at the runtime's 540 x 960.
    Engine::Image Draw() {
        // BuildUi also brings the layout up to date, so tests draw straight after building their
        // objects.
        Engine::UiLayer layer;
        ui.BuildUi(layer, runtime.ScreenSize());
        Engine::RenderTarget target(540, 960);
        Engine::Frame frame;
        // With the sky off and an opaque black clear colour, a pixel that no canvas covers is
        // exactly kBlack.
        frame.sky.enabled = false;
        frame.clearColor = {0, 0, 0, 1};
        renderer_->Render(frame, layer, target);
        return target.ReadPixels();
    }

    // Static, so one context and one renderer serve all tests in the suite; inline lets them be
    // defined inside the class.
    static inline std::unique_ptr<Engine::GraphicsContext> context_;
    static inline std::unique_ptr<Engine::Renderer> renderer_;
    static inline std::string setupError_;
};

TEST_F(UiPixels, ARedImageCoversTheRectangleItsTransformGives) {
    Engine::SceneObject& canvas = MakeCanvas();
    MakeImage("Red", canvas, {200, 400}, {400, 200}, {1, 0, 0});  // pixels (100, 200) to (300, 300)
    const Engine::Image image = Draw();
    // The covered range is half open: 100 and 299 are red while 99 and 300 are black. Image rows
    // count from the bottom, like canvas coordinates.
    EXPECT_THAT(image.At(100, 200), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(299, 299), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(200, 250), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(99, 250), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(300, 250), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(200, 199), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(200, 300), ColorNear(kBlack, 0));
}

TEST_F(UiPixels, LaterSiblingsDrawOverEarlierOnes) {
    Engine::SceneObject& canvas = MakeCanvas();
    MakeImage("Red", canvas, {0, 0}, {400, 400}, {1, 0, 0});
    MakeImage("Blue", canvas, {200, 200}, {400, 400}, {0, 0, 1});
    const Engine::Image image = Draw();
    // Red covers 0 to 200 px and blue 100 to 300 on both axes, so (50, 50) is red alone and (150,
    // 150) lies in both.
    EXPECT_THAT(image.At(50, 50), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(150, 150), ColorNear(glm::ivec4(0, 0, 255, 255), 0));
}

TEST_F(UiPixels, TextIsNotBlankAndStaysInsideItsRectangle) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& label = MakeElement("Label", canvas, {40, 800}, {1000, 200});  // (20, 400) 500 x 100 px
    auto& text = label.AddComponent<Engine::CanvasText>();
    text.SetText("Paper Route");
    text.SetFontSize(100);
    const Engine::Image image = Draw();
    int lit = 0, outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Skips the background and the faint edge pixels of antialiased glyphs.
            if (image.At(x, y).r < 128) continue;
            const bool inside = x >= 20 && x < 520 && y >= 400 && y < 500;
            (inside ? lit : outside)++;
        }
    // A threshold and not an exact count, as the number of lit pixels depends on how the font is
    // rasterised.
    EXPECT_GT(lit, 200) << "white glyph pixels inside the label";
    EXPECT_EQ(outside, 0);
}

TEST_F(UiPixels, ACanvasGroupAtHalfAlphaBlendsWhiteOverBlackToHalfGrey) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& group = MakeElement("Group", canvas, {0, 0}, {1080, 1920});
    group.AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    MakeImage("White", group, {0, 0}, {400, 400});
    Engine::SceneObject& inner = MakeElement("Inner", group, {600, 0}, {400, 400});
    inner.AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    MakeImage("Quarter", inner, {0, 0}, {400, 400});
    const Engine::Image image = Draw();
    // Half of 255 is 127.5, and the tolerance of 3 absorbs rounding in the blend.
    EXPECT_THAT(image.At(100, 100), ColorNear(glm::ivec4(128, 128, 128, 255), 3));
    // The inner element starts at 600 units, which is 300 px, so x = 400 lies inside it. The two
    // groups give 0.5 x 0.5 = 0.25, and a quarter of 255 is about 64.
    EXPECT_THAT(image.At(400, 100), ColorNear(glm::ivec4(64, 64, 64, 255), 3)) << "nested groups multiply";
}

TEST_F(UiPixels, ARoundedCornerLeavesTheCornerPixelTransparent) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::CanvasImage& card = MakeImage("Card", canvas, {200, 200}, {400, 400}, {1, 0, 0});  // (100, 100) 200 px
    card.SetCornerRadius(80);  // 40 pixels
    const Engine::Image image = Draw();
    // The corner's arc has its centre at (140, 140) and a radius of 40; the corner pixel is about
    // 56 away and so falls outside it.
    EXPECT_THAT(image.At(100, 100), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(299, 299), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(200, 200), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(200, 100), ColorNear(kRed, 0)) << "the straight edge between the corners is filled";
}

TEST_F(UiPixels, AHorizontalFillShowsOnlyTheFilledPart) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::CanvasImage& bar = MakeImage("Bar", canvas, {0, 0}, {400, 100}, {1, 0, 0});  // 200 x 50 px
    bar.SetFillMethod(Engine::FillMethod::Horizontal);
    // A quarter of 200 px ends the fill at x = 50, midway between the two samples at 25 and 75.
    bar.SetFillAmount(0.25f);
    const Engine::Image image = Draw();
    EXPECT_THAT(image.At(25, 25), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(75, 25), ColorNear(kBlack, 0));
}

TEST_F(UiPixels, AnImageTakesItsTextureTintedByItsColour) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::CanvasImage& picture = MakeImage("Picture", canvas, {0, 0}, {200, 200}, {1, 1, 1});
    // The texture is solid green and the tint white, so the product is plain green; an image that
    // ignored its texture would come out white. The texture is made in the test body, where the
    // context already exists.
    picture.SetTexture(std::make_shared<Engine::Texture>(Engine::Image(2, 2, {0, 255, 0, 255}), false));
    const Engine::Image image = Draw();
    EXPECT_THAT(image.At(50, 50), ColorNear(glm::ivec4(0, 255, 0, 255), 0));
}

TEST_F(UiPixels, AWorldSpaceCanvasIsDrawnWhereTheCameraSeesIt) {
    // A 2 x 2 unit canvas at the origin facing a camera 10 units in front of it.
    Engine::SceneObject& canvas = scene.CreateObject("World");
    canvas.AddComponent<Engine::Canvas>().SetMode(Engine::CanvasMode::WorldSpace);
    // On a world-space canvas with no transform scale these are world units, not fractions of a
    // pixel.
    canvas.AddComponent<Engine::RectTransform>().SetSizeDelta({2, 2});
    canvas.AddComponent<Engine::CanvasImage>().SetColor({1, 0, 0});
    Engine::Image image = Draw();
    EXPECT_THAT(image.At(270, 480), ColorNear(kBlack, 0)) << "no camera, no world-space canvas";

    ui.SetCamera(Engine::Camera::LookAt({0, 0, -10}, {0, 0, 0}, 60, 540.0f / 960.0f));
    image = Draw();
    // The camera looks straight at the origin, so the centre of the screen falls on the canvas
    // while the pixel near the corner looks past it.
    EXPECT_THAT(image.At(270, 480), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(5, 5), ColorNear(kBlack, 0));
    // The canvas object carries the image itself, so the hit is the root object and not a child.
    EXPECT_EQ(ui.Raycast({270, 480}), &canvas);
}

// A target's floating "+5": a world-space canvas scaled down to 2.2 x 0.9 units, its text
// filling it, as the game places them beside the street.
Engine::SceneObject& MakeWorldLabel(Engine::Scene& scene, glm::vec3 position) {
    Engine::SceneObject& root = scene.CreateObject("Label");
    root.GetTransform().SetPosition(position);
    // Brings the 220 x 90 canvas units down to 2.2 x 0.9 world units, and the 72-unit text to
    // 0.72.
    root.GetTransform().SetLocalScale(glm::vec3(0.01f));
    root.AddComponent<Engine::Canvas>().SetMode(Engine::CanvasMode::WorldSpace);
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({220, 90});
    Engine::SceneObject& child = scene.CreateObject("Text", &root.GetTransform());
    auto& rect = child.AddComponent<Engine::RectTransform>();
    // Stretched anchors with a zero size delta give the text the root's whole rectangle.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& text = child.AddComponent<Engine::CanvasText>();
    text.SetText("+5");
    text.SetFontSize(72);
    text.SetBold(true);
    text.SetColor({1.0f, 0.93f, 0.35f});
    return root;
}

// Stands at z = -10 and looks towards +z, with the aspect ratio of the fixture's 540 x 960 screen.
const Engine::Camera kStreetCamera = Engine::Camera::LookAt({0, 0, -10}, {0, 0, 0}, 60, 540.0f / 960.0f);

// Right in front of the lens the label's text projects to thousands of pixels; it is drawn
// scaled, and everything else in the frame still is.
TEST_F(UiPixels, AWorldLabelAtTheCameraLeavesTheRestOfTheFrameDrawn) {
    for (float distance : {2.0f, 0.3f, 0.02f}) {
        SCOPED_TRACE(distance);
        // Each round starts from an empty scene, so only the label at this distance is present;
        // objects go into street and not into the fixture's scene.
        Engine::Scene& street = runtime.Scenes().ReplaceWithEmpty("Street");
        ui.SetCamera(kStreetCamera);
        // Measured from the camera at z = -10: a distance of 0.02 puts the label at z = -9.98.
        MakeWorldLabel(street, {0, 0, -10 + distance});
        Engine::SceneObject& hud = street.CreateObject("Hud");
        // Sorted above the label's canvas, which keeps the default order. Otherwise a label that
        // fills the screen could cover the red square.
        hud.AddComponent<Engine::Canvas>().SetSortOrder(1);
        Engine::SceneObject& corner = street.CreateObject("Corner", &hud.GetTransform());
        auto& rect = corner.AddComponent<Engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({100, 100});
        corner.AddComponent<Engine::CanvasImage>().SetColor({1, 0, 0});

        Engine::Image image;
        // Fatal, because the checks below read the image that Draw() returns.
        ASSERT_NO_THROW(image = Draw());
        EXPECT_THAT(image.At(20, 20), ColorNear(kRed, 0)) << "the HUD drawn over the label";
        // Counts pixels with strong green and limited blue, which fits the label's yellow (about
        // 237 green, 89 blue) but neither the red square nor the black background. Every fourth
        // pixel on each axis is enough.
        int ink = 0;
        for (int y = 0; y < 960; y += 4)
            for (int x = 0; x < 540; x += 4) ink += image.At(x, y).g > 128 && image.At(x, y).b < 160;
        // The nearer rounds only require that drawing succeeds and that the HUD is there; how much
        // of the label shows so close up is left open.
        if (distance > 1.0f) {
            EXPECT_GT(ink, 20) << "the label itself";
        }
    }
}

struct UnseenLabel {
    const char* name;
    glm::vec3 position;
    // A turn about the vertical axis; most cases leave it at 0, which faces the camera.
    float yawDegrees = 0;  // 180: turned away, the camera sees its back
};

// Uses the plain fixture, without an OpenGL context, since the test stops at the list of elements
// built for the renderer.
class UnseenWorldLabel : public UiFixture, public ::testing::WithParamInterface<UnseenLabel> {};

// Nothing of a label the camera cannot see reaches the renderer, so no glyphs are baked
// for the sizes it would have had.
TEST_P(UnseenWorldLabel, IsNeitherLaidOutNorDrawn) {
    ui.SetCamera(kStreetCamera);
    Engine::SceneObject& label = MakeWorldLabel(scene, GetParam().position);
    label.GetTransform().SetRotation(glm::angleAxis(glm::radians(GetParam().yawDegrees), glm::vec3(0, 1, 0)));
    Engine::UiLayer layer;
    // This call would lay the label out if it were visible, so the check on IsLaidOut() below
    // shows that it was passed over before layout.
    ui.BuildUi(layer, runtime.ScreenSize());
    EXPECT_TRUE(layer.Elements().empty());
    EXPECT_FALSE(label.GetComponent<Engine::RectTransform>()->IsLaidOut());
}

// The camera is at z = -10, so the first two labels are behind it and level with it. The third is
// half a unit ahead and 3 to the side; its nearer edge, 1.9 off the axis, is about 75 degrees out.
// The fourth is 30 ahead and 40 up, about 53 degrees. In the last, a turn of 120 degrees is well
// past edge-on, even with the label one unit off the axis.
INSTANTIATE_TEST_SUITE_P(
    Labels, UnseenWorldLabel,
    ::testing::Values(UnseenLabel{"behind_the_camera", {0, 0, -12}},
                      UnseenLabel{"across_the_lens", {0, 0, -10}},
                      UnseenLabel{"just_beside_the_view", {3, 0, -9.5f}},
                      UnseenLabel{"above_the_view_far_ahead", {0, 40, 20}},
                      UnseenLabel{"seen_from_behind", {0, 0, 0}, 180},
                      UnseenLabel{"seen_from_behind_at_a_slant", {1, 0, 0}, 120}),
    [](const auto& info) { return std::string(info.param.name); });

// A green 2 x 2 sign at the origin, a small red box on the way to the camera: the box hides
// the sign's middle and leaves its rim; behind the sign, the box hides nothing; and a sign
// past its canvas's fade distance is not drawn.
TEST_F(UiPixels, AWorldLabelIsHiddenByWhatStandsInFrontAndFadesWithDistance) {
    ui.SetCamera(kStreetCamera);
    Engine::SceneObject& sign = scene.CreateObject("Sign");
    // Kept as a reference so that the fade distances can be changed between draws of the same
    // sign.
    auto& canvas = sign.AddComponent<Engine::Canvas>();
    canvas.SetMode(Engine::CanvasMode::WorldSpace);
    sign.AddComponent<Engine::RectTransform>().SetSizeDelta({2, 2});
    sign.AddComponent<Engine::CanvasImage>().SetColor({0, 1, 0});
    const auto box = Engine::Mesh::Create(Engine::Primitives::Box(glm::vec3(0.5f)));
    const Engine::Material red(Engine::ShaderKind::Unlit, {1, 0, 0, 1});
    // Differs from Draw() in giving the frame a camera and a mesh, so the sign has scene depth to
    // be tested against.
    const auto draw = [&](glm::vec3 boxAt) {
        Engine::UiLayer layer;
        ui.BuildUi(layer, runtime.ScreenSize());
        Engine::RenderTarget target(540, 960);
        Engine::Frame frame;
        // The same camera that BuildUi used; with another one the sign and the box would not line
        // up on screen or in depth.
        frame.camera = kStreetCamera;
        frame.sky.enabled = false;
        // The item holds plain pointers to the mesh and the material, so both have to outlive the
        // Render call.
        frame.items.push_back({box.get(), &red, glm::translate(glm::mat4(1.0f), boxAt)});
        renderer_->Render(frame, layer, target);
        return target.ReadPixels();
    };
    // Projects a world point to a pixel: dividing by w gives -1 to 1, which is mapped to 0 to 1
    // and then to the screen. The origin becomes (0.5, 0.5) and so (270, 480).
    const auto pixel = [](glm::vec3 world) {
        const glm::vec4 clip = kStreetCamera.ViewProjection() * glm::vec4(world, 1.0f);
        return glm::ivec2((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(540, 960));
    };
    // The sign reaches 1 unit from its centre, so 0.8 is still on it, but outside the part that
    // the box covers from halfway to the camera.
    const glm::ivec2 middle = pixel({0, 0, 0}), rim = pixel({0.8f, 0.8f, 0});

    Engine::Image image = draw({0, 0, -5});
    EXPECT_THAT(image.At(middle.x, middle.y), ColorNear(kRed, 0)) << "the label drew through the box";
    EXPECT_THAT(image.At(rim.x, rim.y), ColorNear(glm::ivec4(0, 255, 0, 255), 0));
    // Past the sign at z = 0, as seen from the camera at z = -10, so the sign covers the box.
    image = draw({0, 0, 5});
    EXPECT_THAT(image.At(middle.x, middle.y), ColorNear(glm::ivec4(0, 255, 0, 255), 0));

    // The sign is 10 units from the camera, beyond the fade end of 8, so it vanishes completely.
    canvas.fadeStart = 4;
    canvas.fadeEnd = 8;
    EXPECT_THAT(draw({0, 0, 5}).At(middle.x, middle.y), ColorNear(kRed, 0));  // the box behind shows
    canvas.fadeEnd = 16;  // ten units away: halfway through the fade
    // (10 - 4) / (16 - 4) = 0.5, so half the sign's green mixes with half the red of the box
    // behind it.
    EXPECT_THAT(draw({0, 0, 5}).At(middle.x, middle.y), ColorNear(glm::ivec4(128, 128, 0, 255), 3));
}

}  // namespace
}  // namespace UiTest
