/*
 * Checks the button animations for size, colour and corner roundness. Each test puts an animation
 * on a button, sends a press, release or hover, steps past the tween's 0.2 s and compares the
 * result with the target or the original look. The number of active tweens tells whether an event
 * started something, so tests that count let earlier tweens finish first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/velkin/UI/ButtonFixture.h"
#include "velkin/UI/ColorUIAnim.h"
#include "velkin/UI/RoundnessUIAnim.h"
#include "velkin/UI/SizeUIAnim.h"

using namespace Velkin::UI;

namespace VelkinTest {
namespace {

// Compares each channel within 0.001, since a tweened colour may end a rounding error away from
// its target.
MATCHER_P(ColorNear, expected, "") {
    return std::abs(arg.r - expected.r) < 1e-3f && std::abs(arg.g - expected.g) < 1e-3f &&
           std::abs(arg.b - expected.b) < 1e-3f && std::abs(arg.a - expected.a) < 1e-3f;
}

class UIAnims : public ButtonFixture {
protected:
    // Reads x alone, taking the scale to be the same on the other axes.
    float ScaleOf(const DButton& button) const { return button.GetTransform().LocalScale().x; }
};

TEST_F(UIAnims, ADefaultSizeAnimationShrinksWhileHeldAndGrowsBackOnRelease) {
    DButton& button = Button();
    Add<SizeUIAnim>(button.GetSceneObject());
    Press();
    // Halfway through the 0.2 s tween the scale must lie strictly between 1 and 0.9, which proves
    // that it moves gradually instead of jumping.
    Seconds(0.1f);
    EXPECT_GT(ScaleOf(button), 0.9f);
    EXPECT_LT(ScaleOf(button), 1.0f);
    Seconds(0.1f);
    EXPECT_NEAR(ScaleOf(button), 0.9f, 1e-4f) << "0.2 s after the press";
    Seconds(1);
    EXPECT_NEAR(ScaleOf(button), 0.9f, 1e-4f) << "held";

    Release();
    Seconds(0.2f);
    EXPECT_NEAR(ScaleOf(button), 1.0f, 1e-4f);
}

TEST_F(UIAnims, ARelativeSizeAnimationScalesByItsOffsets) {
    DButton& button = Button();
    Add<SizeUIAnim>(button.GetSceneObject(), [](SizeUIAnim& a) {
        a._isRelative = true;
        // Relative values are added to the scale: the press gives 1 - 0.25 = 0.75 and the release
        // gives 0.75 + 0.25 = 1.
        a.to = -0.25f;
        a.from = 0.25f;
    });
    Press();
    Seconds(0.3f);
    EXPECT_NEAR(ScaleOf(button), 0.75f, 1e-4f);
    Release();
    Seconds(0.3f);
    EXPECT_NEAR(ScaleOf(button), 1.0f, 1e-4f);
}

TEST_F(UIAnims, AColourAnimationTintsItsGraphicsAndRestoresEachOwnColour) {
    // The two colours differ in alpha as well as hue, so restoring both graphics to one shared
    // colour would fail.
    const Engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
    struct Case {
        const char* name;
        bool alphaOnly;
        bool relative;
        Engine::Color to;
        Engine::Color pressedRed, pressedBlue;
    };
    // Relative targets are added to each graphic's own colour: red {1, 0, 0, 1} plus {0, 0.5, 0,
    // -0.25} gives {1, 0.5, 0, 0.75}. With alpha only, the target's red, green and blue are
    // ignored, so the 0.5 values of the last row leave no trace.
    const Case cases[] = {
        {"default", false, false, {0, 0, 0, 0.7f}, {0, 0, 0, 0.7f}, {0, 0, 0, 0.7f}},
        {"alpha only", true, false, {0, 0, 0, 0.2f}, {1, 0, 0, 0.2f}, {0, 0, 1, 0.2f}},
        {"relative", false, true, {0, 0.5f, 0, -0.25f}, {1, 0.5f, 0, 0.75f}, {0, 0.5f, 1, 0.25f}},
        {"relative alpha", true, true, {0.5f, 0.5f, 0.5f, -0.25f}, {1, 0, 0, 0.75f}, {0, 0, 1, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DButton& button = Button();
        Engine::CanvasImage& a = Image("A", button.GetSceneObject(), {100, 100}, red);
        Engine::CanvasImage& b = Image("B", button.GetSceneObject(), {100, 100}, blue);
        auto& anim = Add<ColorUIAnim>(button.GetSceneObject(), [&](ColorUIAnim& x) {
            x.to = c.to;
            x.isAlphaOnly = c.alphaOnly;
            x.isRelative = c.relative;
            x.targetGraphics = {&a, &b};
        });
        // The original colours are recorded at creation, in the order of the targets, before a
        // press can tint them.
        EXPECT_THAT(anim.originalColors, ::testing::ElementsAre(red, blue));

        Press();
        Seconds(0.25f);
        EXPECT_THAT(a.GetColor(), ColorNear(c.pressedRed));
        EXPECT_THAT(b.GetColor(), ColorNear(c.pressedBlue));
        Release();
        Seconds(0.25f);
        EXPECT_THAT(a.GetColor(), ColorNear(red));
        EXPECT_THAT(b.GetColor(), ColorNear(blue));
        // Removes the button with its images so that the next case starts with a fresh one.
        Engine::DestroyImmediate(button.GetSceneObject());
    }
}

TEST_F(UIAnims, ARoundnessAnimationRoundsAllCornersAndReturnsToTheFirstImagesFirstCorner) {
    DButton& button = Button();
    Engine::CanvasImage& first = *button.Get<Engine::CanvasImage>();
    first.SetCornerRadii({4, 6, 8, 10});
    Engine::CanvasImage& second = Image("Second", button.GetSceneObject(), {100, 100});
    second.SetCornerRadius(30);
    auto& anim = Add<RoundnessUIAnim>(button.GetSceneObject(), [&](RoundnessUIAnim& a) { a.targets = {&first, &second}; });
    // All four corners of the first image are recorded, although the release uses only the first
    // of them.
    EXPECT_EQ(anim.originalRadius, glm::vec4(4, 6, 8, 10));

    Press();
    Seconds(0.25f);
    EXPECT_EQ(first.CornerRadii(), glm::vec4(12));
    EXPECT_EQ(second.CornerRadii(), glm::vec4(12));
    Release();
    Seconds(0.25f);
    // Every corner of both images returns to 4, the first corner of the first image. The 6, 8 and
    // 10 are not restored, nor is the second image's 30.
    EXPECT_EQ(first.CornerRadii(), glm::vec4(4));
    EXPECT_EQ(second.CornerRadii(), glm::vec4(4));
}

TEST_F(UIAnims, ARoundnessAnimationWithoutImagesIsRefusedAtCreation) {
    // The capture must exist before the component is added, because the error is logged during
    // creation.
    Engine::LogCapture log;
    DButton& button = Button();
    Add<RoundnessUIAnim>(button.GetSceneObject());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("RoundnessUIAnim on 'Button' needs a target image"));
}

TEST_F(UIAnims, HoverPlaysOnEnterAndExitAndIgnoresPresses) {
    DButton& button = Button();
    Add<SizeUIAnim>(button.GetSceneObject(), [](SizeUIAnim& a) { a.eventType = UIEvent::Hover; });
    MoveTo(kOnButton);
    Seconds(0.25f);
    EXPECT_NEAR(ScaleOf(button), 0.9f, 1e-4f);
    MoveTo(kOffButton);
    Seconds(0.25f);
    EXPECT_NEAR(ScaleOf(button), 1.0f, 1e-4f);

    MoveTo(kOnButton);
    // The hover tween has to finish first, so that a count above zero could come only from the
    // press or the release.
    Seconds(0.25f);
    Press(kOnButton);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "a press starts nothing";
    Release(kOnButton);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "a release starts nothing";
}

TEST_F(UIAnims, ANonInteractiveButtonLeavesItsAnimationsStill) {
    DButton& button = Button();
    Add<SizeUIAnim>(button.GetSceneObject());
    button.SetIsInteractive(false);
    Press();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    Release();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_FLOAT_EQ(ScaleOf(button), 1.0f);
}

TEST_F(UIAnims, AfterSwitchingTheObjectOffAndOnOnePressStartsEachTweenTwice) {
    DButton& button = Button();
    Add<SizeUIAnim>(button.GetSceneObject());
    Press();
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Release();
    // Lets the release tween end; otherwise it would be counted together with those of the next
    // press.
    Seconds(0.5f);

    // Enabling subscribes the animation to the button again while the earlier subscription
    // remains, so one press now starts two tweens. Both aim at 0.9, so the final scale is the same
    // as with one.
    button.GetSceneObject().SetActive(false);
    button.GetSceneObject().SetActive(true);
    Press();
    EXPECT_EQ(tweens.ActiveCount(), 2);
    Seconds(0.25f);
    EXPECT_NEAR(ScaleOf(button), 0.9f, 1e-4f) << "side by side, to the same end";
}

TEST_F(UIAnims, AReactionLeftOnTheButtonByADestroyedAnimationDoesNothing) {
    DButton& button = Button();
    auto& anim = Add<SizeUIAnim>(button.GetSceneObject());
    // Destroys the animation alone. The button lives on with the reaction still registered, so
    // that reaction has to notice that its animation is gone before it starts a tween.
    Engine::DestroyImmediate(anim);
    Press();
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace VelkinTest
