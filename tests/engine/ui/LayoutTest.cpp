// Rectangle layout: anchors, pivots, nesting, transform scale and the canvas scale.
#include "UiFixture.h"

#include <gmock/gmock.h>

namespace UiTest {
namespace {

using Engine::RectTransform;
using Engine::ScreenRect;

::testing::AssertionResult RectNear(const ScreenRect& got, glm::vec2 min, glm::vec2 size, float tolerance = 1e-3f) {
    // Both tests are per component and inclusive, so a rectangle passes only if its corner and its
    // size are each within the tolerance on x and on y. A NaN compares false and so fails.
    if (glm::all(glm::lessThanEqual(glm::abs(got.min - min), glm::vec2(tolerance))) &&
        glm::all(glm::lessThanEqual(glm::abs(got.size - size), glm::vec2(tolerance))))
        return ::testing::AssertionSuccess();
    // Shows both rectangles, because EXPECT_TRUE on a bare bool would only report that it was
    // false.
    return ::testing::AssertionFailure() << "got min (" << got.min.x << ", " << got.min.y << ") size (" << got.size.x
                                         << ", " << got.size.y << "), want min (" << min.x << ", " << min.y
                                         << ") size (" << size.x << ", " << size.y << ")";
}

// Inputs are in canvas units and expected results in pixels, so each case covers the anchor
// arithmetic and the canvas scale together.
struct LayoutCase {
    const char* name;
    // googletest finds this friend by argument-dependent lookup and prints the case name instead
    // of the struct's raw bytes.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 wantMin, wantSize;  // pixels on the 540 x 960 screen, half a pixel per unit
};

// UiFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RectLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangleInTheScreenCanvas) {
    const LayoutCase& c = GetParam();
    Engine::SceneObject& canvas = MakeCanvas();
    auto& rect = scene.CreateObject("Element", &canvas.GetTransform()).AddComponent<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.position);
    rect.SetSizeDelta(c.size);
    // The pass is run directly, without stepping a frame, once every property is set.
    ui.Layout();
    // Fatal, since the rectangle and scale read below mean something only after a layout pass has
    // reached the element.
    ASSERT_TRUE(rect.IsLaidOut());
    EXPECT_TRUE(RectNear(rect.LaidOutRect(), c.wantMin, c.wantSize));
    // The 540-pixel screen width over the 1080-unit reference width gives 0.5.
    EXPECT_FLOAT_EQ(rect.LaidOutScale(), 0.5f);
}

// The anchors span a region of the parent, the size delta is added to that region's size, and the
// pivot is the point of the rectangle that the anchored position moves. In CentredAndMoved the
// anchor point is (270, 480) px; the offset (100, -200) is (50, -100) px, which puts the pivot at
// (320, 380); taking off half of 100 x 50 gives the corner (270, 355). In StretchedWithAnInset the
// delta of -100 units is -50 px, so 540 x 960 becomes 490 x 910, inset by 25 on each side.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        LayoutCase{"CentredFixedSize", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {100, 50}},
        LayoutCase{"CentredAndMoved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {200, 100}, {270, 355}, {100, 50}},
        LayoutCase{"StretchedOverTheParent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 960}},
        LayoutCase{"StretchedWithAnInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {25, 25}, {490, 910}},
        LayoutCase{"StretchedOffCentrePivotMoves", {0, 0}, {1, 1}, {0, 0}, {20, 40}, {-100, -100}, {10, 20}, {490, 910}},
        LayoutCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {40, 60}, {200, 100}, {20, 30}, {100, 50}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {420, 880}, {100, 50}},
        LayoutCase{"TopBarStretchedAcross", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 860}, {540, 100}},
        LayoutCase{"LeftColumnStretchedUp", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {300, -400}, {0, 100}, {150, 760}},
        LayoutCase{"PivotAtLeftEdge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 100}, {270, 455}, {100, 50}},
        LayoutCase{"PivotAtTopRight", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {200, 100}, {170, 430}, {100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, NestedRectanglesLayOutInsideTheirParent) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& panel = MakeElement("Panel", canvas, {100, 100}, {400, 400});  // (50, 50) 200 x 200 px
    // The anchors cover the right half and the lower half of the 200 px panel and the size delta
    // adds nothing, so the result is 100 x 100 px at (50 + 100, 50).
    auto& quarter = scene.CreateObject("Quarter", &panel.GetTransform()).AddComponent<RectTransform>();
    quarter.SetAnchors({0.5f, 0}, {1, 0.5f});
    quarter.SetSizeDelta({0, 0});
    // Anchor and pivot are both the top-right corner, so inner hangs from quarter's corner at
    // (250, 150); its 10 x 20 px put its minimum at (240, 130).
    auto& inner = scene.CreateObject("Inner", &quarter.GetTransform()).AddComponent<RectTransform>();
    inner.SetAnchors({1, 1}, {1, 1});
    inner.SetPivot({1, 1});
    inner.SetSizeDelta({20, 40});
    ui.Layout();
    EXPECT_TRUE(RectNear(panel.GetComponent<RectTransform>()->LaidOutRect(), {50, 50}, {200, 200}));
    EXPECT_TRUE(RectNear(quarter.LaidOutRect(), {150, 50}, {100, 100}));
    EXPECT_TRUE(RectNear(inner.LaidOutRect(), {240, 130}, {10, 20}));

    // Moving the parent's transform moves the whole subtree, in canvas units.
    panel.GetTransform().SetLocalPosition({20, 0, 0});
    // The 20 units are 10 px, so inner's left edge, two levels below the panel, goes from 240 to
    // 250 and its size stays the same.
    ui.Layout();
    EXPECT_TRUE(RectNear(inner.LaidOutRect(), {250, 130}, {10, 20}));
}

// The panel sets only its size and so relies on the default centred anchors and pivot. Halving its
// scale keeps the centre (270, 480) fixed: 200 px shrink to 100 and the corner moves from (170,
// 380) to (220, 430). The child sits in the panel's bottom-left corner and shrinks with it: 100
// units x 0.5 canvas scale x 0.5 transform scale = 25 px.
TEST_F(UiFixture, TransformScaleScalesTheSubtreeAboutThePivot) {
    Engine::SceneObject& canvas = MakeCanvas();
    auto& panel = scene.CreateObject("Panel", &canvas.GetTransform()).AddComponent<RectTransform>();
    panel.SetSizeDelta({400, 400});  // centred: (170, 380) 200 x 200 px
    auto& child = scene.CreateObject("Child", &panel.GetTransform()).AddComponent<RectTransform>();
    child.SetAnchors({0, 0}, {0, 0});
    child.SetPivot({0, 0});
    child.SetSizeDelta({100, 100});
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ui.Layout();
    EXPECT_TRUE(RectNear(panel.LaidOutRect(), {220, 430}, {100, 100}));
    EXPECT_TRUE(RectNear(child.LaidOutRect(), {220, 430}, {25, 25}));
    EXPECT_FLOAT_EQ(child.LaidOutScale(), 0.25f) << "text and corner radii shrink with the scale";
}

TEST_F(UiFixture, AnObjectWithoutARectTransformPassesItsParentsRectangleOn) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& panel = MakeElement("Panel", canvas, {100, 100}, {400, 400});
    // Folder gets no RectTransform, so Full, stretched with a zero size delta, must come out as
    // exactly the panel's rectangle.
    Engine::SceneObject& folder = scene.CreateObject("Folder", &panel.GetTransform());
    auto& full = scene.CreateObject("Full", &folder.GetTransform()).AddComponent<RectTransform>();
    full.SetAnchors({0, 0}, {1, 1});
    full.SetSizeDelta({0, 0});
    ui.Layout();
    EXPECT_TRUE(RectNear(full.LaidOutRect(), {50, 50}, {200, 200}));
}

// Two separate reasons are covered: under has a canvas above it but that canvas is inactive, while
// loose has no canvas among its parents at all.
TEST_F(UiFixture, ElementsOutsideAnActiveCanvasAreNotLaidOut) {
    Engine::SceneObject& canvas = MakeCanvas();
    auto& under = *MakeElement("Under", canvas, {0, 0}, {10, 10}).GetComponent<RectTransform>();
    auto& loose = scene.CreateObject("Loose").AddComponent<RectTransform>();
    canvas.SetActive(false);
    ui.Layout();
    EXPECT_FALSE(under.IsLaidOut());
    EXPECT_FALSE(loose.IsLaidOut());
}

struct ScaleCase {
    const char* name;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
    // In pixels; the reference resolution it is measured against is the canvas default, as the
    // test sets none.
    glm::vec2 screen;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    // Pixels per canvas unit.
    float want;
};

// ScaleFactor is asked of a lone Canvas with the screen size as its argument, so no runtime or
// scene is needed here.
class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheScreenAgainstTheReferenceResolution) {
    Engine::Canvas canvas;
    canvas.SetMatchWidthOrHeight(GetParam().match);
    EXPECT_NEAR(canvas.ScaleFactor(GetParam().screen), GetParam().want, 1e-5f);
}

// The 540 x 1920 screen has a width ratio of 0.5 and a height ratio of 1, which tells the two
// apart. An even blend gives 0.7071, the geometric mean sqrt(0.5 x 1), and not the arithmetic
// 0.75. A match of 3 acts as 1, and a screen of zero size yields 1, so the factor does not
// collapse to zero.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(ScaleCase{"Reference", {1080, 1920}, 0, 1}, ScaleCase{"HalfSize", {540, 960}, 0, 0.5f},
                      ScaleCase{"HalfSizeMatchingHeight", {540, 960}, 1, 0.5f},
                      ScaleCase{"NarrowMatchingWidth", {540, 1920}, 0, 0.5f},
                      ScaleCase{"NarrowMatchingHeight", {540, 1920}, 1, 1},
                      ScaleCase{"NarrowBlended", {540, 1920}, 0.5f, 0.70710678f},
                      ScaleCase{"MatchOutOfRangeIsClamped", {540, 1920}, 3, 1},
                      ScaleCase{"EmptyScreen", {0, 0}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ScreenCanvasUsesItsScaleFactorForOffsets) {
    // At the reference size one unit is one pixel, so the expected numbers equal those given to
    // MakeElement.
    runtime.SetScreenSize({1080, 1920});
    Engine::SceneObject& canvas = MakeCanvas();
    auto& rect = *MakeElement("E", canvas, {40, 60}, {200, 100}).GetComponent<RectTransform>();
    ui.Layout();
    EXPECT_TRUE(RectNear(rect.LaidOutRect(), {40, 60}, {200, 100}));
    // Half the width at full height would give a scale of 0.5 when matching the width; matching
    // the height gives 1920 / 1920 = 1. The element is pinned to the bottom-left corner, so the
    // narrower screen does not move it either.
    canvas.GetComponent<Engine::Canvas>()->SetMatchWidthOrHeight(1);
    runtime.SetScreenSize({540, 1920});
    ui.Layout();
    EXPECT_TRUE(RectNear(rect.LaidOutRect(), {40, 60}, {200, 100})) << "matching height keeps units at one pixel";
}

TEST_F(UiFixture, SafeAreaIsTheWholeScreenUntilInsetsAreSet) {
    EXPECT_EQ(ui.SafeArea(), (ScreenRect{{0, 0}, {540, 960}}));
    // Insets are in screen pixels, not canvas units: 80 takes 80 off the height although a unit is
    // half a pixel here. With y pointing up, a top inset leaves the minimum corner alone.
    ui.SetSafeAreaInsets({.top = 80});
    EXPECT_EQ(ui.SafeArea(), (ScreenRect{{0, 0}, {540, 880}}));
    // Each call replaces the earlier insets. The height is 960 - 30 - 40 = 890, with nothing left
    // of the previous 80, and left and bottom set the corner (10, 40).
    ui.SetSafeAreaInsets({.left = 10, .right = 20, .top = 30, .bottom = 40});
    EXPECT_EQ(ui.SafeArea(), (ScreenRect{{10, 40}, {510, 890}}));
    ui.SetSafeAreaInsets({.top = 2000});
    EXPECT_EQ(ui.SafeArea().size.y, 0) << "insets larger than the screen leave an empty area, not a negative one";
}

// Layout is kept until something it reads changes: frames, hit tests and queries with
// nothing changed lay nothing out, and each kind of change costs exactly one pass, which
// sees it. A change inside one canvas leaves the others as they were laid out.
struct RelayoutCase {
    const char* name;
    friend void PrintTo(const RelayoutCase& c, std::ostream* os) { *os << c.name; }
    void (*change)(Engine::Runtime&, Engine::SceneObject& panel, Engine::SceneObject& element);
    bool everyCanvas;  // the change may alter which canvases there are, or the screen
};

class Relayout : public UiFixture, public ::testing::WithParamInterface<RelayoutCase> {};

TEST_P(Relayout, EachChangeLaysOutOnceAndSteadyFramesNever) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& panel = MakeElement("Panel", canvas, {100, 100}, {400, 400});
    Engine::SceneObject& element = MakeElement("Element", panel, {20, 20}, {100, 100});
    element.AddComponent<Engine::CanvasImage>();
    auto& rect = *element.GetComponent<RectTransform>();
    Engine::SceneObject& other = MakeCanvas("Other", 1);
    auto& untouched = *MakeElement("Untouched", other, {0, 0}, {10, 10}).GetComponent<RectTransform>();
    Move({300, 300});  // the pointer has been seen: hit tests run every frame from now on
    const std::uint64_t settled = ui.LayoutCount();
    for (int i = 0; i < 5; ++i) Frame();
    ui.LayoutFor(rect);
    ui.Raycast({10, 10});
    EXPECT_EQ(ui.LayoutCount(), settled) << "nothing changed: the stored layout holds";
    const unsigned otherPass = untouched.LayoutPass();

    GetParam().change(runtime, panel, element);
    ui.LayoutFor(rect);
    Frame();
    ui.Raycast({10, 10});
    EXPECT_EQ(ui.LayoutCount(), settled + 1);
    if (GetParam().everyCanvas)
        EXPECT_NE(untouched.LayoutPass(), otherPass);
    else
        EXPECT_EQ(untouched.LayoutPass(), otherPass) << "the other canvas was laid out again";
    const bool laidOut = rect.IsLaidOut();
    const ScreenRect seen = rect.LaidOutRect();
    const auto hits = ui.RaycastAll({70, 70});
    ui.Layout();
    EXPECT_EQ(laidOut, rect.IsLaidOut());
    EXPECT_TRUE(RectNear(seen, rect.LaidOutRect().min, rect.LaidOutRect().size));
    EXPECT_EQ(hits, ui.RaycastAll({70, 70})) << "the kept hit list differs from a fresh layout's";
}

using Engine::SceneObject;

INSTANTIATE_TEST_SUITE_P(
    Changes, Relayout,
    ::testing::Values(
        RelayoutCase{"ElementMoved", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetTransform().SetLocalPosition({30, 0, 0});
                     }, false},
        RelayoutCase{"ElementPlacedInTheWorld", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetTransform().SetPosition({5, 5, 0});
                     }, false},
        RelayoutCase{"ElementScaled", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetTransform().SetLocalScale({2, 2, 1});
                     }, false},
        RelayoutCase{"ElementResized", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetComponent<RectTransform>()->SetSizeDelta({10, 10});
                     }, false},
        RelayoutCase{"ElementAnchoredElsewhere", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1});
                     }, false},
        RelayoutCase{"PivotMoved", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetComponent<RectTransform>()->SetPivot({1, 1});
                     }, false},
        RelayoutCase{"ParentMoved", [](Engine::Runtime&, SceneObject& p, SceneObject&) {
                         p.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
                     }, false},
        RelayoutCase{"ParentDeactivated", [](Engine::Runtime&, SceneObject& p, SceneObject&) { p.SetActive(false); }, false},
        RelayoutCase{"ImageDisabled", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetComponent<Engine::CanvasImage>()->SetEnabled(false);
                     }, false},
        RelayoutCase{"ImageNoLongerHit", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetComponent<Engine::CanvasImage>()->SetRaycastTarget(false);
                     }, false},
        RelayoutCase{"ImageDestroyed", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetScene().RequestDestroy(*e.GetComponent<Engine::CanvasImage>());
                     }, false},
        RelayoutCase{"GroupFadedOut", [](Engine::Runtime&, SceneObject& p, SceneObject&) {
                         p.AddComponent<Engine::CanvasGroup>().SetAlpha(0.0f);
                     }, false},
        RelayoutCase{"ChildAdded", [](Engine::Runtime&, SceneObject& p, SceneObject&) {
                         p.GetScene().CreateObject("Plain", &p.GetTransform()).AddComponent<Engine::CanvasImage>();
                     }, false},
        RelayoutCase{"Reparented", [](Engine::Runtime&, SceneObject& p, SceneObject& e) {
                         e.GetTransform().SetParent(p.GetTransform().Parent(), false);
                     }, false},
        RelayoutCase{"TakenOutOfTheCanvas", [](Engine::Runtime&, SceneObject&, SceneObject& e) {
                         e.GetTransform().SetParent(nullptr, false);
                     }, false},
        RelayoutCase{"CanvasSortedElsewhere", [](Engine::Runtime&, SceneObject& p, SceneObject&) {
                         p.GetTransform().Parent()->GetSceneObject().GetComponent<Engine::Canvas>()->SetSortOrder(5);
                     }, true},
        RelayoutCase{"CanvasAdded", [](Engine::Runtime&, SceneObject& p, SceneObject&) {
                         p.GetScene().CreateObject("Third").AddComponent<Engine::Canvas>().SetSortOrder(2);
                     }, true},
        RelayoutCase{"ScreenResized", [](Engine::Runtime& r, SceneObject&, SceneObject&) {
                         r.SetScreenSize({1080, 1920});
                     }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A world-space canvas follows the camera and its own placement; a hit test skips one that
// holds nothing to hit, so labels that follow the camera cost no layout in frames that are
// not drawn.
TEST_F(UiFixture, AWorldSpaceCanvasIsLaidOutAgainWhenItOrTheCameraMoves) {
    Engine::SceneObject& canvas = MakeCanvas();
    canvas.GetComponent<Engine::Canvas>()->SetMode(Engine::CanvasMode::WorldSpace);
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    auto& rect = *MakeElement("Element", canvas, {0, 0}, {10, 10}).GetComponent<RectTransform>();
    auto& image = rect.GetSceneObject().AddComponent<Engine::CanvasImage>();
    image.SetRaycastTarget(false);
    ui.SetCamera(Engine::Camera::LookAt({0, 0, -10}, {0, 0, 0}, 60, 540.0f / 960.0f));
    ui.Layout();
    ASSERT_TRUE(rect.IsLaidOut());
    const std::uint64_t before = ui.LayoutCount();
    ui.LayoutFor(rect);
    EXPECT_EQ(ui.LayoutCount(), before) << "neither it nor the camera moved";

    ui.SetCamera(Engine::Camera::LookAt({1, 0, -10}, {1, 0, 0}, 60, 540.0f / 960.0f));
    ui.Raycast({270, 480});
    EXPECT_EQ(ui.LayoutCount(), before) << "nothing in it can be hit";
    ui.LayoutFor(rect);
    EXPECT_EQ(ui.LayoutCount(), before + 1);
    const ScreenRect seen = rect.LaidOutRect();

    canvas.GetTransform().SetPosition({0, 1, 0});
    ui.LayoutFor(rect);
    EXPECT_EQ(ui.LayoutCount(), before + 2);
    EXPECT_NE(rect.LaidOutRect().min.y, seen.min.y);

    image.SetRaycastTarget(true);
    ui.SetCamera(Engine::Camera::LookAt({0, 0, -10}, {0, 0, 0}, 60, 540.0f / 960.0f));
    ui.Raycast({270, 480});
    EXPECT_EQ(ui.LayoutCount(), before + 3) << "once it can be hit, a hit test lays it out";
}

}  // namespace
}  // namespace UiTest
