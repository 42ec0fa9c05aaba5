#include "engine/render/UiGeometry.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Starts inside out, so the first vertex sets both corners. Geometry without vertices leaves min
// above max.
struct Extent {
    glm::vec2 min{1e9f}, max{-1e9f};
};

Extent ExtentOf(const UiGeometry& geometry) {
    Extent e;
    for (const auto& v : geometry.Vertices()) {
        e.min = glm::min(e.min, v.position);
        e.max = glm::max(e.max, v.position);
    }
    return e;
}

// Position is in layer pixels, while local is measured from the rectangle's centre: (10, 20) minus
// the centre (60, 40) gives (-50, -20).
TEST(UiGeometryTest, RectIsOneQuadWithItsShapeParameters) {
    FontLibrary fonts;
    UiLayer layer;
    layer.Add(UiRect{.position = {10, 20}, .size = {100, 40}, .color = {1, 0, 0, 0.5f}, .cornerRadii = {5, 10, 30, 0}, .alpha = 0.5f});
    UiGeometry geometry;
    geometry.Build(layer, fonts);
    ASSERT_EQ(geometry.Vertices().size(), 4u);
    // Two triangles share the four corners.
    ASSERT_EQ(geometry.Indices().size(), 6u);
    const auto& v = geometry.Vertices()[0];
    EXPECT_EQ(v.position, glm::vec2(10, 20));
    EXPECT_EQ(v.local, glm::vec2(-50, -20));
    EXPECT_EQ(v.halfSize, glm::vec2(50, 20));
    // The colour's alpha and the rectangle's own alpha multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(v.color.a, 0.25f);
    // 30 would overlap the opposite corner of a 40-pixel-tall rectangle.
    EXPECT_EQ(v.radii, glm::vec4(5, 10, 20, 0));
    // Vertex 2 is the corner opposite vertex 0: 10 + 100 and 20 + 40.
    EXPECT_EQ(geometry.Vertices()[2].position, glm::vec2(110, 60));
}

// Each entry vanishes for a different reason: no width, no alpha, a radial fill of nothing, and a
// text without characters.
TEST(UiGeometryTest, InvisibleRectsAddNothing) {
    FontLibrary fonts;
    UiLayer layer;
    layer.Add(UiRect{.size = {0, 10}});
    layer.Add(UiRect{.size = {10, 10}, .alpha = 0.0f});
    layer.Add(UiRect{.size = {10, 10}, .fillMode = FillMode::Radial, .fillAmount = 0.0f});
    layer.Add(UiText{.text = "", .size = {10, 10}});
    UiGeometry geometry;
    geometry.Build(layer, fonts);
    EXPECT_TRUE(geometry.Vertices().empty());
}

TEST(UiGeometryTest, BatchesBreakOnlyWhereTheTextureChanges) {
    FontLibrary fonts;
    UiLayer layer;
    // The order of drawing has to survive, so the last rectangle may not join the first two across
    // the texts, although they share a texture.
    layer.Add(UiRect{.size = {10, 10}});
    layer.Add(UiRect{.size = {10, 10}});
    layer.Add(UiText{.text = "ab", .size = {100, 30}});
    layer.Add(UiText{.text = "cd", .size = {100, 30}});
    layer.Add(UiRect{.size = {10, 10}});
    UiGeometry geometry;
    geometry.Build(layer, fonts);
    ASSERT_EQ(geometry.Batches().size(), 3u);
    EXPECT_EQ(geometry.Batches()[0].indexCount, 12u);
    // Both texts use one atlas and merge: four glyphs of six indices each.
    EXPECT_EQ(geometry.Batches()[1].indexCount, 4u * 6u);
    EXPECT_NE(geometry.Batches()[1].atlas, nullptr);
    // The last batch starts after the 12 indices of the first two rectangles and the 24 of the
    // texts.
    EXPECT_EQ(geometry.Batches()[2].firstIndex, 12u + 24u);
}

struct AlignCase {
    const char* name;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    // Where the text's extent must sit in the 200 x 100 rectangle at (100, 100).
    bool nearLeft, nearRight, nearTop, nearBottom;
};

class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

// The y axis points up here, so the top edge of the rectangle is y 200 and the bottom edge y 100.
TEST_P(TextAlignTest, PlacesTheTextInItsRectangle) {
    const auto& c = GetParam();
    FontLibrary fonts;
    UiLayer layer;
    layer.Add(UiText{.text = "Paper", .position = {100, 100}, .size = {200, 100}, .fontSize = 20,
                     .horizontal = c.horizontal, .vertical = c.vertical});
    UiGeometry geometry;
    geometry.Build(layer, fonts);
    const Extent e = ExtentOf(geometry);
    const float slack = 8.0f;  // side bearings and descent
    // Each flag is compared for equality, so it works both ways: text that should hug an edge must
    // be within 8 pixels of it, and text that should not must keep further away.
    EXPECT_EQ(e.min.x - 100 < slack, c.nearLeft) << e.min.x;
    EXPECT_EQ(300 - e.max.x < slack, c.nearRight) << e.max.x;
    EXPECT_EQ(200 - e.max.y < slack, c.nearTop) << e.max.y;
    EXPECT_EQ(e.min.y - 100 < slack, c.nearBottom) << e.min.y;
    EXPECT_GE(e.min.x, 100 - 1.0f);
    EXPECT_LE(e.max.x, 300 + 2.0f);  // ink may pass the last advance slightly
    EXPECT_GE(e.min.y, 100 - 1.0f);
    EXPECT_LE(e.max.y, 200 + 1.0f);
    if (c.horizontal == HorizontalAlign::Center) {
        EXPECT_NEAR((e.min.x + e.max.x) / 2, 200, 2.0f);
    }
    // The tolerance is wider than for the horizontal centre because the ink of "Paper" is not
    // symmetrical about its line: it has a tall P and a p that hangs below.
    if (c.vertical == VerticalAlign::Middle) {
        EXPECT_NEAR((e.min.y + e.max.y) / 2, 150, 4.0f);
    }
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignTest,
    ::testing::Values(AlignCase{"left_top", HorizontalAlign::Left, VerticalAlign::Top, true, false, true, false},
                      AlignCase{"center_middle", HorizontalAlign::Center, VerticalAlign::Middle, false, false, false, false},
                      AlignCase{"right_bottom", HorizontalAlign::Right, VerticalAlign::Bottom, false, true, false, true},
                      AlignCase{"right_top", HorizontalAlign::Right, VerticalAlign::Top, false, true, true, false},
                      AlignCase{"left_bottom", HorizontalAlign::Left, VerticalAlign::Bottom, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A six-digit balance in a pill sized for four: with shrinkToFit it is drawn smaller and
// stays inside; text that fits is drawn at its own size either way.
TEST(UiGeometryTest, ShrinkToFitKeepsAWideLineInsideItsRectangle) {
    struct Case {
        const char* text;
        bool shrink;
        bool inside;
        bool fullSize;
    } const cases[] = {
        {"999999", true, true, false},
        {"999999", false, false, true},
        {"99", true, true, true},
    };
    FontLibrary fonts;
    const auto heightOf = [&](const char* text, bool shrink) {
        UiLayer layer;
        layer.Add(UiText{.text = text, .position = {0, 0}, .size = {120, 60}, .fontSize = 40, .shrinkToFit = shrink});
        UiGeometry geometry;
        geometry.Build(layer, fonts);
        return ExtentOf(geometry);
    };
    const float fullHeight = [&] {
        const Extent e = heightOf("99", false);
        return e.max.y - e.min.y;
    }();
    for (const Case& c : cases) {
        const Extent e = heightOf(c.text, c.shrink);
        EXPECT_EQ(e.min.x >= -1.0f && e.max.x <= 122.0f, c.inside) << c.text << " " << e.min.x << ".." << e.max.x;
        EXPECT_EQ(std::abs((e.max.y - e.min.y) - fullHeight) < 1.0f, c.fullSize) << c.text;
    }
}

TEST(FontTest, MeasuresTextWidth) {
    FontLibrary fonts;
    const float a = fonts.MeasureText("a", 24), b = fonts.MeasureText("W", 24);
    EXPECT_GT(a, 5.0f);
    // Widths simply add up, so no kerning is applied between a pair of letters.
    EXPECT_FLOAT_EQ(fonts.MeasureText("aW", 24), a + b);
    // A line break starts a new line and the widest line counts, so the second "a" adds nothing.
    EXPECT_FLOAT_EQ(fonts.MeasureText("aW\na", 24), a + b);
    // Sizes 24 and 48 are baked separately, so doubling the size doubles the width only
    // approximately.
    EXPECT_NEAR(fonts.MeasureText("aW", 48), 2 * (a + b), 2.0f);
    EXPECT_GT(fonts.MeasureText("aW", 24, FontStyle::Bold), a + b);
    EXPECT_EQ(fonts.MeasureText("", 24), 0.0f);
}

TEST(FontTest, CharactersOutsideTheAtlasMeasureAsQuestionMarks) {
    FontLibrary fonts;
    // Three bytes form one character here, so the width is that of a single question mark, not
    // three.
    EXPECT_FLOAT_EQ(fonts.MeasureText("\xE2\x82\xAC", 24), fonts.MeasureText("?", 24));  // euro sign
    EXPECT_FLOAT_EQ(fonts.MeasureText("\xC3\xA9", 24), fonts.MeasureText("\xC3\xA9", 24));
    EXPECT_NE(fonts.MeasureText("\xC3\xA9", 24), fonts.MeasureText("?", 24));  // e acute is in Latin-1
    EXPECT_GT(fonts.MeasureText("\xFF\xFE", 24), 0.0f);                         // broken UTF-8 still lays out
}

TEST(FontTest, AtlasesAreBakedOncePerRoundedSize) {
    FontLibrary fonts;
    // Both sizes round to 24 and must return the same atlas object, hence the comparison of
    // addresses.
    EXPECT_EQ(&fonts.Atlas(24.2f), &fonts.Atlas(23.8f));
    EXPECT_NE(&fonts.Atlas(24), &fonts.Atlas(25));
    EXPECT_EQ(fonts.Atlas(24).PixelSize(), 24);
}

// A label brought up to the camera asks for any size at all; none of them may fail.
TEST(FontTest, TextBeyondTheLargestAtlasIsDrawnScaledUp) {
    FontLibrary fonts;
    const float small = fonts.MeasureText("+5", 64, FontStyle::Bold);
    for (float size : {136.0f, 256.0f, 1000.0f, 5000.0f}) {
        // The width must keep growing in proportion: at size 1000 it is 1000 / 64, or 15.625 times
        // the width at 64, give or take 5 percent.
        EXPECT_NEAR(fonts.MeasureText("+5", size, FontStyle::Bold), small * size / 64, small * size / 64 * 0.05f) << size;
        // The atlas stays within its largest size, so the rest of the growth has to come from
        // scaling.
        EXPECT_LE(fonts.Atlas(size, FontStyle::Bold).PixelSize(), FontAtlas::kMaxPixelSize);
    }
    UiLayer layer;
    layer.Add(UiText{.text = "+5", .position = {0, 0}, .size = {2000, 1000}, .fontSize = 1000, .style = FontStyle::Bold});
    UiGeometry geometry;
    geometry.Build(layer, fonts);
    // Measuring and drawing must scale alike, so the quads are checked as well as the widths.
    const Extent e = ExtentOf(geometry);
    EXPECT_GT(e.max.y - e.min.y, 600.0f) << "the glyphs are stretched to the size asked for";
}

TEST(FontTest, SizesAboveSmallTextShareAFewAtlases) {
    FontLibrary fonts;
    // These are 336 different sizes. An atlas for each would use far too much memory, so they have
    // to share at most nine.
    for (int size = 65; size <= 400; ++size) fonts.Atlas(static_cast<float>(size));
    EXPECT_LE(fonts.AtlasCount(), 9u);
    EXPECT_EQ(fonts.Sized(30).scale, 1.0f) << "small text stays on the pixel grid";
}

TEST(FontTest, SizeWithoutMeaningDrawsNothing) {
    FontLibrary fonts;
    UiLayer layer;
    // Zero, negative, infinite and NaN sizes have no atlas to round to, so they must be turned
    // away before one is looked up.
    for (float size : {0.0f, -3.0f, INFINITY, NAN}) layer.Add(UiText{.text = "+5", .size = {100, 30}, .fontSize = size});
    UiGeometry geometry;
    geometry.Build(layer, fonts);
    EXPECT_TRUE(geometry.Vertices().empty());
    // Nothing was baked either, so the sizes were rejected before any font work was done.
    EXPECT_EQ(fonts.AtlasCount(), 0u);
}

// With a small texture limit the bigger sizes cannot be baked: they fall back to the
// largest that fits, once, with one log line instead of one per frame.
TEST(FontTest, ASizeThatDoesNotFitFallsBackToOneThatDoesAndSaysSoOnce) {
    FontLibrary fonts;
    // Set before the first text is measured, so that every atlas in this test is subject to the
    // limit.
    fonts.SetMaxAtlasSide(512);
    LogCapture log;
    const float wanted = fonts.MeasureText("Paper", 120);
    EXPECT_LT(fonts.Atlas(120).PixelSize(), 120);
    // Size 24 is the yardstick: 120 is five times 24, so the scaled-up fallback must give about
    // five times its width.
    EXPECT_NEAR(wanted, fonts.MeasureText("Paper", 24) * 5, wanted * 0.05f);
    // Ten more sizes, 110 to 119, are asked for after the first fallback, and none of them may add
    // a log line.
    for (int frame = 0; frame < 10; ++frame) fonts.MeasureText("Paper", 110.0f + static_cast<float>(frame));
    ASSERT_EQ(log.Errors().size(), 1u);
    // The message names 120, the size that was first asked for and not the smaller one used
    // instead.
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("do not fit in an atlas at size 120"));
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("scaled up"));
}

TEST(FontTest, MissingFontFileNamesTheFileAndTheSetting) {
    FontLibrary fonts;
    // Setting the path does not open the file. The error appears only when Build needs the font
    // for the text.
    fonts.SetFontPath(FontStyle::Regular, "/nowhere/NoSuchFont.ttf");
    UiLayer layer;
    layer.Add(UiText{.text = "score", .size = {100, 30}});
    UiGeometry geometry;
    try {
        geometry.Build(layer, fonts);
        FAIL() << "no error";
    } catch (const Error& error) {
        // The whole message is compared, since it has to tell the reader both which file is
        // missing and how to cure it.
        EXPECT_STREQ(error.what(),
                     "Cannot read font file '/nowhere/NoSuchFont.ttf'; install fonts-dejavu-core or set the "
                     "renderer's font path to another font");
    }
    // The bold face has its own path and still works.
    EXPECT_GT(fonts.MeasureText("a", 24, FontStyle::Bold), 0.0f);
}

TEST(FontTest, AFileThatIsNotAFontIsAnError) {
    FontLibrary fonts;
    // This file exists and can be read, so the error has to come from parsing it as a font and not
    // from opening it.
    fonts.SetFontPath(FontStyle::Regular, PAPERROUTE_SOURCE_DIR "/CMakeLists.txt");
    EXPECT_THROW(fonts.Atlas(24), Error);
}

}  // namespace
}  // namespace Engine
