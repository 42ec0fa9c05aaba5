// Slider values, bounds, the fill it drives and pointer input on it.
#include "UiFixture.h"

#include <gmock/gmock.h>

namespace UiTest {
namespace {

using ::testing::ElementsAre;

// One slider setup, the value requested of it, and what it should then report both as a value and
// as a share of its range.
struct ClampCase {
    const char* name;
    friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
    float min, max;
    // When set, the slider keeps whole numbers only, so the normalized value follows from the
    // rounded value and not from the requested one.
    bool whole;
    float set;
    float wantValue;
    float wantNormalized;
};

class SliderClamp : public UiFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamp, KeepsTheValueInRange) {
    const ClampCase& c = GetParam();
    auto& slider = scene.CreateObject("Slider").AddComponent<Engine::Slider>();
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    // Set last, so the request is clamped and rounded under the final bounds and whole-number
    // setting.
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.wantValue);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.wantNormalized);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SliderClamp,
    ::testing::Values(ClampCase{"Inside", 0, 100, false, 75, 75, 0.75f},
                      ClampCase{"BelowMinimum", 0, 100, false, -5, 0, 0},
                      ClampCase{"AboveMaximum", 0, 100, false, 250, 100, 1},
                      ClampCase{"OffsetRange", 10, 20, false, 12.5f, 12.5f, 0.25f},
                      ClampCase{"WholeNumbersRound", 0, 10, true, 3.6f, 4, 0.4f},
                      ClampCase{"WholeNumbersClampFirst", 0, 10, true, 10.7f, 10, 1},
                      ClampCase{"EmptyRange", 5, 5, false, 9, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ShrinkingTheMaximumPullsTheValueDownAndTellsListeners) {
    auto& slider = scene.CreateObject("Slider").AddComponent<Engine::Slider>();
    slider.SetMaxValue(100);
    std::vector<float> heard;
    // The lambda refers to the local vector, while the slider belongs to the fixture's scene and
    // outlives the test body. Keep the id, so the listener can be removed before the vector goes.
    const int id = slider.AddValueChangedListener([&](float v) { heard.push_back(v); });
    slider.SetValue(80);
    slider.SetValue(80);  // no change, no call
    // 80 no longer fits, so the setter itself pulls the value to 50 and reports it, without a
    // SetValue call.
    slider.SetMaxValue(50);
    EXPECT_FLOAT_EQ(slider.Value(), 50);
    slider.RemoveValueChangedListener(id);
    // This changes the value after the removal, so a 10 in the list would mean the listener was
    // still attached.
    slider.SetValue(10);
    EXPECT_THAT(heard, ElementsAre(80, 50));
}

TEST_F(UiFixture, AFilledImageShowsTheNormalisedValue) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& bar = MakeElement("Bar", canvas, {0, 0}, {400, 40});
    Engine::CanvasImage& fill = MakeImage("Fill", bar, {0, 0}, {400, 40});
    fill.SetFillMethod(Engine::FillMethod::Horizontal);
    auto& slider = bar.AddComponent<Engine::Slider>();
    slider.SetFillRect(fill.GetSceneObject().GetComponent<Engine::RectTransform>());
    slider.SetMaxValue(100);
    slider.SetValue(75);
    // The setter writes through to the image at once; neither a layout pass nor a frame has run.
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.75f);
    slider.SetDirection(Engine::SliderDirection::RightToLeft);
    EXPECT_TRUE(fill.FillReversed());
}

TEST_F(UiFixture, AFillRectangleWithoutAFillMethodIsStretchedByItsAnchors) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& bar = MakeElement("Bar", canvas, {0, 0}, {400, 40});
    // Zero size, so the fill's extent comes from the anchors that the slider writes and from
    // nothing else.
    auto& fill = *MakeImage("Fill", bar, {0, 0}, {0, 0}).GetSceneObject().GetComponent<Engine::RectTransform>();
    auto& handle = *MakeElement("Handle", bar, {0, 0}, {20, 20}).GetComponent<Engine::RectTransform>();
    auto& slider = bar.AddComponent<Engine::Slider>();
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    // The bounds are left at their defaults, under which 0.25 is also the normalized value.
    slider.SetValue(0.25f);
    EXPECT_EQ(fill.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(0.25f, 1));
    // Both x anchors sit at the value, which pins the handle there and leaves its width to its own
    // size delta.
    EXPECT_EQ(handle.AnchorMin(), glm::vec2(0.25f, 0));
    EXPECT_EQ(handle.AnchorMax(), glm::vec2(0.25f, 1));
    ui.Layout();
    EXPECT_FLOAT_EQ(fill.LaidOutRect().size.x, 50) << "a quarter of the bar's 200 pixels";

    // The filled quarter now hangs from the top: y runs from 1 - 0.25 = 0.75 to 1, over the full
    // width.
    slider.SetDirection(Engine::SliderDirection::TopToBottom);
    EXPECT_EQ(fill.AnchorMin(), glm::vec2(0, 0.75f));
    EXPECT_EQ(fill.AnchorMax(), glm::vec2(1, 1));
}

TEST_F(UiFixture, PressingAndDraggingAlongTheSliderSetsItsValue) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& bar = MakeImage("Bar", canvas, {200, 200}, {400, 40}).GetSceneObject();  // x 100..300 px
    auto& slider = bar.AddComponent<Engine::Slider>();
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    // (150 - 100) / 200 = 0.25 of the range is 2.5, and the half rounds up to 3.
    Press({150, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 3) << "a quarter along, rounded";
    Move({250, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 8);
    // x = 400 is 100 px beyond the bar's end, yet the move still counts, because the drag began on
    // the slider.
    Move({400, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 10) << "past the end clamps";
    // Ends the first gesture, so the press below starts a new one.
    Release({400, 110});

    bar.AddComponent<Engine::CanvasGroup>().SetInteractable(false);
    // An interactive slider would jump to 3 here, as it did on the first press, so a value of 10
    // shows that the press was ignored.
    Press({150, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 10) << "a non-interactable group above freezes it";
}

}  // namespace
}  // namespace UiTest
