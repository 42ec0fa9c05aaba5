// A UI scene from content, drawn by the render service offscreen as the game draws it.
#include "UiFixture.h"

#include "engine/content/ContentLibrary.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderService.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace UiTest {
namespace {

// Alpha is left out, and the tolerance is inclusive on each channel separately, so 0 demands an
// exact colour. The subtraction is done in int, so a channel below the wanted value gives a
// negative difference that abs can handle.
bool Near(glm::u8vec4 got, glm::ivec3 want, int tolerance) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

// The render service is installed before the canvas service, as the game does; the
// canvas service finds it and registers itself as a UI source.
class UiSceneRender : public ::testing::Test {
protected:
    UiSceneRender() {
        // SDL picks its video driver when video starts, so the variable is set before the render
        // service is made; the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            render = &runtime.AddService<Engine::RenderService>(
                runtime, Engine::RenderServiceOptions{.offscreen = true, .size = {540, 960}});
        } catch (const std::exception& error) {
            // A fatal assertion cannot be used in a constructor, so the failure is kept as text
            // and render stays null; SetUp then fails the test before its body can use the
            // pointer.
            setupError = error.what();
        }
        ui = &runtime.AddService<Engine::CanvasService>();
        Engine::RegisterUiTypes(runtime.Types());
    }
    void SetUp() override { ASSERT_TRUE(render) << "No offscreen OpenGL context: " << setupError; }

    // The screen size equals the render target's, so a pixel read from a frame and a point given
    // to Raycast use the same numbers.
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1, .screenSize = {540, 960}}};
    Engine::RenderService* render = nullptr;
    Engine::CanvasService* ui = nullptr;
    std::string setupError;
    TestSupport::TempDir dir;
};

TEST_F(UiSceneRender, AMenuSceneShowsItsImageTextAndFadedGroup) {
    // Canvas units are half pixels at 540 x 960.
    dir.Write("build.json", R"({"scenes": ["Menu"]})");
    // Y counts up from the bottom edge, and the canvas is 1080 units wide. Faded hangs from the
    // bottom right corner: its right edge is at 1080 - 100 = 980 units and its left at 780, which
    // is 390 to 490 px, so x = 440 is its middle. Title takes the top 300 units, rows 810 to 959.
    dir.Write("scenes/Menu.json", R"({"objects": [{
        "name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
            {"name": "Backdrop", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "CanvasImage", "color": "#000000"}]},
            {"name": "Red", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
                {"type": "CanvasImage", "color": "#ff0000"}]},
            {"name": "Faded", "components": [
                {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                 "anchoredPosition": [-100, 100], "sizeDelta": [200, 200]},
                {"type": "CanvasGroup", "alpha": 0.5}],
             "children": [{"name": "White", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "CanvasImage"}]}]},
            {"name": "Title", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                 "sizeDelta": [0, 300]},
                {"type": "CanvasText", "text": "PAPER ROUTE", "fontSize": 120, "bold": true}]}]
    }]})");
    // Set only after both files are written and the UI types are registered, since the library
    // reads this folder and resolves component names through that registry.
    runtime.SetContent(std::make_unique<Engine::ContentLibrary>(dir.Path(), runtime.Types()));
    ASSERT_TRUE(runtime.Scenes().LoadNow("Menu"));
    runtime.Step(1.0f / 60.0f);
    ASSERT_EQ(render->FramesRendered(), 1);
    const Engine::Image frame = render->ReadFrame();

    EXPECT_TRUE(Near(frame.At(100, 100), {255, 0, 0}, 0)) << "the red image, (50, 50) to (150, 150) px";
    EXPECT_TRUE(Near(frame.At(160, 100), {0, 0, 0}, 0));
    // Half of 255 is 127.5, hence 128 with a little room for rounding. White sets no alpha itself,
    // so the grey shows that the group's alpha reaches its children.
    EXPECT_TRUE(Near(frame.At(440, 100), {128, 128, 128}, 3)) << "white at half alpha over black";
    int lit = 0;
    // The backdrop is black and the two squares lie far below, so within these 540 x 150 pixels
    // only the glyphs can pass 128.
    for (int y = 810; y < 960; ++y)
        for (int x = 0; x < 540; ++x) lit += frame.At(x, y).r > 128;
    EXPECT_GT(lit, 500) << "the title's glyphs";
}

TEST_F(UiSceneRender, AWorldSpaceCanvasFollowsTheMainCamera) {
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("World");
    Engine::SceneObject& eye = scene.CreateObject("Camera");
    eye.AddComponent<Engine::CameraComponent>().clearFlags = Engine::CameraClear::SolidColor;
    eye.GetComponent<Engine::CameraComponent>()->backgroundColor = Engine::Color::Black();
    eye.GetTransform().SetPosition({0, 0, -10});  // looking along +Z at the origin

    Engine::SceneObject& sign = scene.CreateObject("Sign");
    sign.AddComponent<Engine::Canvas>().SetMode(Engine::CanvasMode::WorldSpace);
    sign.AddComponent<Engine::RectTransform>().SetSizeDelta({2, 2});
    Engine::SceneObject& half = scene.CreateObject("RightHalf", &sign.GetTransform());
    auto& rect = half.AddComponent<Engine::RectTransform>();
    // Stretched between its anchors with no extra size, the image covers one unit of the two unit
    // wide sign. The left half has no image and lets the camera's black background through.
    rect.SetAnchors({0.5f, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    half.AddComponent<Engine::CanvasImage>().SetColor({1, 0, 0});

    runtime.Step(1.0f / 60.0f);
    const Engine::Image frame = render->ReadFrame();
    EXPECT_TRUE(Near(frame.At(290, 480), {255, 0, 0}, 0)) << "the canvas's right half shows right of centre";
    EXPECT_TRUE(Near(frame.At(250, 480), {0, 0, 0}, 0));
    // Picking has to go through the same camera as drawing: the pixel found red above must also
    // hit the image's object.
    EXPECT_EQ(ui->Raycast({290, 480}), &half);
}

TEST(UiSceneRenderOrder, ACanvasServiceInstalledBeforeTheRenderServiceRegistersOnItsFirstUpdate) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1, .screenSize = {540, 960}}};
    // The reverse of the fixture's order: no render service exists yet for the canvas service to
    // find.
    runtime.AddService<Engine::CanvasService>(runtime);
    Engine::RenderService* render = nullptr;
    try {
        render = &runtime.AddService<Engine::RenderService>(
            runtime, Engine::RenderServiceOptions{.offscreen = true, .size = {540, 960}});
    } catch (const std::exception& error) {
        // FAIL leaves the test here, so render is not null below.
        FAIL() << "No offscreen OpenGL context: " << error.what();
    }
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Hud");
    Engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Engine::CanvasImage>().SetColor({0, 0, 1});  // the canvas root covers the screen
    // A single step has to both register the canvas service and draw its canvas, since the frame
    // is read straight after.
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(Near(render->ReadFrame().At(10, 10), {0, 0, 255}, 0));
}

}  // namespace
}  // namespace UiTest
