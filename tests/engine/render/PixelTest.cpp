// UI layer, offscreen target, read-back and screenshots, drawn for real on the software renderer.
#include "RenderFixture.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

// Renders UI layers over an empty black frame into an offscreen target and compares the pixels
// read back with the colours expected. Each drawing test fills a UiLayer and passes it to Draw,
// which returns an Image whose row 0 is the bottom of the picture. The renderer belongs to the
// whole suite, so a test that changes a setting on it has to put it back. The last tests go beyond
// drawing: PNG files, the window's back buffer and failed writes.
const glm::u8vec4 kBlack{0, 0, 0, 255};
const glm::u8vec4 kRed{255, 0, 0, 255};

class UiPixelTest : public RenderFixture {
protected:
    // With the sky off and an opaque black clear, a pixel that no UI element touches must read
    // exactly kBlack. The target lives only for this call, so the pixels are read back before it
    // goes.
    Image Draw(const UiLayer& ui, glm::ivec2 size = {64, 64}) {
        RenderTarget target(size.x, size.y);
        Frame frame;
        frame.sky.enabled = false;
        frame.clearColor = {0, 0, 0, 1};
        GetRenderer().Render(frame, ui, target);
        return target.ReadPixels();
    }
};

TEST_F(UiPixelTest, RectangleCoversExactlyItsPixelsFromTheBottomLeft) {
    UiLayer ui;
    ui.Add(UiRect{.position = {10, 5}, .size = {20, 10}, .color = {1, 0, 0, 1}});
    const Image image = Draw(ui);
    // The far edges are exclusive: x 10 plus width 20 covers columns 10 to 29, and y 5 plus height
    // 10 covers rows 5 to 14. Two opposite corner pixels must be red and their neighbours outside
    // must be black.
    EXPECT_THAT(image.At(10, 5), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(29, 14), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(9, 5), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(30, 14), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(20, 15), ColorNear(kBlack, 0));  // y grows upwards
    EXPECT_THAT(image.At(20, 4), ColorNear(kBlack, 0));
}

TEST_F(UiPixelTest, RoundedCornerLeavesTheBackgroundOutsideItsRadius) {
    UiLayer ui;
    // Only the bottom-left corner is rounded.
    ui.Add(UiRect{.position = {0, 0}, .size = {40, 40}, .color = {1, 0, 0, 1}, .cornerRadii = {16, 0, 0, 0}});
    const Image image = Draw(ui);
    // The arc's centre is (16, 16). The middle of pixel (1, 1) is about 20.5 away from it, beyond
    // the radius of 16, while that of pixel (10, 10) is only about 7.8 away.
    EXPECT_THAT(image.At(1, 1), ColorNear(kBlack, 0));
    EXPECT_THAT(image.At(20, 20), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(39, 0), ColorNear(kRed, 0));   // square bottom-right corner
    EXPECT_THAT(image.At(39, 39), ColorNear(kRed, 0));  // square top-right corner
    EXPECT_THAT(image.At(10, 10), ColorNear(kRed, 0));  // inside the arc
}

TEST_F(UiPixelTest, HalfAlphaBlendsHalfway) {
    UiLayer ui;
    ui.Add(UiRect{.position = {0, 0}, .size = {64, 64}, .color = {1, 1, 1, 1}});
    ui.Add(UiRect{.position = {0, 0}, .size = {32, 64}, .color = {1, 0, 0, 1}, .alpha = 0.5f});
    const Image image = Draw(ui);
    // Half red over white keeps red at 255 and halves green and blue: 0.5 * 0 + 0.5 * 255 = 127.5.
    // The tolerance absorbs the rounding, and the uncovered right half must stay pure white.
    EXPECT_THAT(image.At(16, 32), ColorNear(glm::u8vec4(255, 128, 128, 255), 2));
    EXPECT_THAT(image.At(48, 32), ColorNear(glm::u8vec4(255, 255, 255, 255), 0));
}

// One row of the fill table. The name becomes the suffix of the test's name, so it must be unique
// and use only letters, digits and underscores.
struct FillCase {
    const char* name;
    FillMode mode;
    float amount;
    bool reversed;
    // Which quadrant centres of the 64 x 64 rectangle are filled: bottom-left,
    // bottom-right, top-right, top-left.
    std::array<bool, 4> filled;
};

class FillTest : public UiPixelTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsOnlyTheFilledPart) {
    const auto& c = GetParam();
    UiLayer ui;
    ui.Add(UiRect{.position = {0, 0}, .size = {64, 64}, .color = {1, 0, 0, 1}, .fillMode = c.mode,
                  .fillAmount = c.amount, .fillReversed = c.reversed});
    const Image image = Draw(ui);
    // Same order as FillCase::filled. The centres lie 16 pixels from the rectangle's middle lines,
    // where the half and quarter fills end, so a soft edge there cannot disturb an exact
    // comparison.
    const glm::ivec2 centres[4] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
    for (int q = 0; q < 4; ++q)
        EXPECT_THAT(image.At(centres[q].x, centres[q].y), ColorNear(c.filled[q] ? kRed : kBlack, 0)) << "quadrant " << q;
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{"horizontal_half", FillMode::Horizontal, 0.5f, false, {true, false, false, true}},
                      FillCase{"horizontal_half_reversed", FillMode::Horizontal, 0.5f, true, {false, true, true, false}},
                      FillCase{"vertical_half", FillMode::Vertical, 0.5f, false, {true, true, false, false}},
                      FillCase{"radial_quarter_from_twelve", FillMode::Radial, 0.25f, false, {false, false, true, false}},
                      FillCase{"radial_three_quarters", FillMode::Radial, 0.75f, false, {true, true, true, false}},
                      FillCase{"radial_quarter_reversed", FillMode::Radial, 0.25f, true, {false, false, false, true}},
                      FillCase{"fill_ignored_when_whole", FillMode::Whole, 0.0f, false, {true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPixelTest, TextDrawsInkInsideItsRectangle) {
    UiLayer ui;
    ui.Add(UiText{.text = "Paper Route", .position = {0, 16}, .size = {128, 32}, .fontSize = 20, .color = {1, 1, 1, 1}});
    const Image image = Draw(ui, {128, 64});
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // White text on black makes the red channel enough. The threshold leaves out the faint
            // edges of smoothed glyphs.
            const bool ink = image.At(x, y).r > 128;
            (y >= 16 && y < 48 ? inkInside : inkOutside) += ink ? 1 : 0;
        }
    EXPECT_GT(inkInside, 100);
    EXPECT_EQ(inkOutside, 0);
}

TEST_F(UiPixelTest, MissingFontFailsTheFrameWithTheFileName) {
    // Setting the path is outside the try block: the failure is expected only when a frame with
    // text is drawn.
    GetRenderer().SetFontPath("/nowhere/Missing.ttf");
    UiLayer ui;
    ui.Add(UiText{.text = "x", .size = {10, 10}});
    try {
        Draw(ui);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("/nowhere/Missing.ttf"));
        EXPECT_THAT(error.what(), HasSubstr("font path"));
    }
    // The other tests in the suite share this renderer and would fail on their text without this.
    GetRenderer().SetFontPath(PAPERROUTE_DEFAULT_TEST_FONT);
}

TEST_F(UiPixelTest, MissingTextureLogsOnceAndShowsMagenta) {
    // The capture has to exist before the load, or the message would be missed.
    LogCapture log;
    const auto texture = Texture::Load("/nowhere/missing.png");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("/nowhere/missing.png"));
    EXPECT_TRUE(texture->IsPlaceholder());
    UiLayer ui;
    // The layer gets a raw pointer, so the texture has to outlive Draw. No colour is given, and
    // the exact magenta shows that the default does not tint.
    ui.Add(UiRect{.position = {0, 0}, .size = {64, 64}, .texture = texture.get()});
    EXPECT_THAT(Draw(ui).At(32, 32), ColorNear(glm::u8vec4(255, 0, 255, 255), 0));
}

TEST_F(UiPixelTest, TexturedRectSamplesTheImageRightSideUp) {
    Image image(2, 2, {0, 0, 255, 255});
    // Image rows count from the bottom, so y 1 is the upper row and y 0 stays blue.
    image.Set(0, 1, {0, 255, 0, 255});  // top-left green
    image.Set(1, 1, {0, 255, 0, 255});  // top-right green
    const Texture texture(image, false);
    UiLayer ui;
    ui.Add(UiRect{.position = {0, 0}, .size = {64, 64}, .texture = &texture});
    const Image drawn = Draw(ui);
    // Rows 50 and 10 keep away from the middle, where filtering could mix green with blue.
    EXPECT_THAT(drawn.At(32, 50), ColorNear(glm::u8vec4(0, 255, 0, 255), 0));
    EXPECT_THAT(drawn.At(32, 10), ColorNear(glm::u8vec4(0, 0, 255, 255), 0));
}

TEST_F(UiPixelTest, ScreenshotRoundTripsThroughPng) {
    UiLayer ui;
    // The picture differs between top and bottom, so a flip in either writing or loading would
    // show up in the comparison.
    ui.Add(UiRect{.position = {0, 48}, .size = {64, 16}, .color = {1, 0, 0, 1}});  // a red band at the top
    const Image drawn = Draw(ui);
    const auto path = std::filesystem::path(PAPERROUTE_BINARY_DIR) / "render_screenshot_test.png";
    drawn.WritePng(path.string());
    const Image loaded = Image::Load(path.string());
    ASSERT_EQ(loaded.width, 64);
    ASSERT_EQ(loaded.height, 64);
    EXPECT_EQ(loaded.pixels, drawn.pixels);
    std::filesystem::remove(path);
}

TEST_F(UiPixelTest, WindowBackBufferReadsBackWhatWasDrawn) {
    UiLayer ui;
    ui.Add(UiRect{.position = {0, 0}, .size = {16, 16}, .color = {1, 0, 0, 1}});
    Frame frame;
    frame.sky.enabled = false;
    // This overload draws to the window's context instead of a RenderTarget. The clear colour is
    // not set here, so the black checked below is the Frame's default.
    GetRenderer().Render(frame, ui, *context_);
    const Image image = context_->ReadPixels();
    ASSERT_EQ(glm::ivec2(image.width, image.height), context_->DrawableSize());
    EXPECT_THAT(image.At(8, 8), ColorNear(kRed, 0));
    EXPECT_THAT(image.At(40, 40), ColorNear(kBlack, 0));
    // Presenting comes after the read-back, since the back buffer's content is undefined once it
    // has been swapped.
    context_->Present();
}

TEST_F(UiPixelTest, UnwritablePngIsAnError) {
    EXPECT_THROW(Image(4, 4).WritePng("/nowhere/at/all.png"), Error);
}

}  // namespace
}  // namespace Engine::Testing
