#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"
#include "tests/engine/tween/TweenFixture.h"

using Engine::Ease;

namespace {

// The Flash row can be checked by hand as a zigzag of 5 straight legs: t = 0.25 lies 1.25 legs in,
// a quarter of the way down the second, which gives 0.75. InFlash scales that by t: 0.75 * 0.25 =
// 0.1875.
struct EaseCase {
    Ease ease;
    float quarter;  // value at t = 0.25
    float half;     // value at t = 0.5
};

// Reference values of the usual closed forms (Back overshoot 1.70158, Elastic periods
// 2pi/3 and 2pi/4.5, Bounce 7.5625 / 2.75), worked out independently of the code.
// The Flash rows follow the library's own definition with 5 flashes and fade 1.
constexpr std::array kCases{
    EaseCase{Ease::Linear, 0.25f, 0.5f},
    EaseCase{Ease::InSine, 0.0761205f, 0.2928932f},
    EaseCase{Ease::OutSine, 0.3826834f, 0.7071068f},
    EaseCase{Ease::InOutSine, 0.1464466f, 0.5f},
    EaseCase{Ease::InQuad, 0.0625f, 0.25f},
    EaseCase{Ease::OutQuad, 0.4375f, 0.75f},
    EaseCase{Ease::InOutQuad, 0.125f, 0.5f},
    EaseCase{Ease::InCubic, 0.015625f, 0.125f},
    EaseCase{Ease::OutCubic, 0.578125f, 0.875f},
    EaseCase{Ease::InOutCubic, 0.0625f, 0.5f},
    EaseCase{Ease::InQuart, 0.00390625f, 0.0625f},
    EaseCase{Ease::OutQuart, 0.68359375f, 0.9375f},
    EaseCase{Ease::InOutQuart, 0.03125f, 0.5f},
    EaseCase{Ease::InQuint, 0.0009765625f, 0.03125f},
    EaseCase{Ease::OutQuint, 0.7626953125f, 0.96875f},
    EaseCase{Ease::InOutQuint, 0.015625f, 0.5f},
    EaseCase{Ease::InExpo, 0.0055243f, 0.03125f},
    EaseCase{Ease::OutExpo, 0.8232233f, 0.96875f},
    EaseCase{Ease::InOutExpo, 0.015625f, 0.5f},
    EaseCase{Ease::InCirc, 0.0317542f, 0.1339746f},
    EaseCase{Ease::OutCirc, 0.6614378f, 0.8660254f},
    EaseCase{Ease::InOutCirc, 0.0669873f, 0.5f},
    EaseCase{Ease::InElastic, -0.0055243f, -0.015625f},
    EaseCase{Ease::OutElastic, 0.9116117f, 1.015625f},
    EaseCase{Ease::InOutElastic, 0.0119694f, 0.5f},
    EaseCase{Ease::InBack, -0.0641366f, -0.0876975f},
    EaseCase{Ease::OutBack, 0.8174097f, 1.0876975f},
    EaseCase{Ease::InOutBack, -0.0996818f, 0.5f},
    EaseCase{Ease::InBounce, 0.0273438f, 0.234375f},
    EaseCase{Ease::OutBounce, 0.4726562f, 0.765625f},
    EaseCase{Ease::InOutBounce, 0.1171875f, 0.5f},
    EaseCase{Ease::Flash, 0.75f, 0.5f},
    EaseCase{Ease::InFlash, 0.1875f, 0.25f},
    EaseCase{Ease::OutFlash, 0.8125f, 0.75f},
    EaseCase{Ease::InOutFlash, 0.125f, 0.5f},
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheClosedFormAndLandExactlyOnTheEnds) {
    const EaseCase c = GetParam();
    // The ends are compared exactly, since a tween has to finish on its end value and not merely
    // near it. The inner points get a tolerance because the table is rounded to about seven
    // digits.
    EXPECT_EQ(Engine::EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Engine::EvaluateEase(c.ease, 1.0f), 1.0f);
    // No parameters are passed, so the Back and Flash rows also hold the default overshoot and
    // flash count in place.
    EXPECT_NEAR(Engine::EvaluateEase(c.ease, 0.25f), c.quarter, 2e-6f);
    EXPECT_NEAR(Engine::EvaluateEase(c.ease, 0.5f), c.half, 2e-6f);
    // Outside the range the ends hold, and NaN counts as the start.
    EXPECT_EQ(Engine::EvaluateEase(c.ease, -3.0f), 0.0f);
    EXPECT_EQ(Engine::EvaluateEase(c.ease, 7.0f), 1.0f);
    EXPECT_EQ(Engine::EvaluateEase(c.ease, std::nanf("")), 0.0f);
}

// GoogleTest requires parameter names that are unique and made of letters, digits or underscores,
// so a second row for the same ease would not register.
INSTANTIATE_TEST_SUITE_P(EveryFamily, EaseValues, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(Engine::EaseName(info.param.ease)); });

TEST(EaseParameters, BackOvershootAndFlashCountAreHonoured) {
    // InBack with overshoot 0 is the plain cube.
    EXPECT_NEAR(Engine::EvaluateEase(Ease::InBack, 0.5f, {0.0f, 1.0f}), 0.125f, 1e-6f);
    // One flash: a single rise, the straight line.
    EXPECT_NEAR(Engine::EvaluateEase(Ease::Flash, 0.3f, {1.0f, 1.0f}), 0.3f, 1e-6f);
    // An even count is made odd so the value still ends on 1.
    EXPECT_GT(Engine::EvaluateEase(Ease::Flash, 0.999999f, {4.0f, 1.0f}), 0.99f);
}

// The flash count is the nearest whole number to the parameter, half away from zero
// (std::lround), made odd: the same bits as the wave computed with lround itself, at the
// roundings that are easy to get wrong.
TEST(EaseParameters, FlashCountRoundsAsLround) {
    auto reference = [](float t, float flashes) {
        int count = static_cast<int>(std::lround(flashes));
        if (count < 1) count = 1;
        if (count % 2 == 0) ++count;
        const float s = t * static_cast<float>(count);
        const float whole = std::floor(s);
        return static_cast<long>(whole) % 2 == 0 ? s - whole : 1 - (s - whole);
    };
    const float counts[] = {std::nextafter(0.5f, 0.0f), 0.5f, std::nextafter(1.5f, 0.0f), 1.5f, 2.5f, 3.5f,
                            std::nextafter(4.5f, 0.0f), 8388607.5f, 8388608.0f, 1e9f, -2.0f, std::nanf("")};
    for (const float flashes : counts)
        for (const float t : {0.1f, 0.37f, 0.5f, 0.77f, 0.93f})
            EXPECT_EQ(Engine::EvaluateEase(Ease::Flash, t, {flashes, 1.0f}), reference(t, flashes))
                << "flashes " << flashes << ", t " << t;
}

TEST(EaseCurveTest, HermiteKeysAndClampedEnds) {
    EXPECT_NEAR(Engine::EaseCurve::Linear().Evaluate(0.3f), 0.3f, 1e-6f);
    const Engine::Keyframe keys[] = {{1, 1, 0, 0}, {0, 0, 0, 0}};  // unsorted on purpose
    const Engine::EaseCurve smooth(keys);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat tangents at both keys, u = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3u^2 - 2u^3
    EXPECT_EQ(smooth.Evaluate(-1), 0.0f);
    EXPECT_EQ(smooth.Evaluate(2), 1.0f);
    // A curve without keys returns its input unchanged.
    EXPECT_EQ(Engine::EaseCurve().Evaluate(0.7f), 0.7f);
}

using EaseOnTweens = TweenTest;

TEST_F(EaseOnTweens, UnsetMeansTheDefaultEaseWhichIsOutQuadUnlessChanged) {
    float a = 0, b = 0, c = 0;
    Engine::Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    Engine::Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::Unset);
    // Comes after a and b are made, so they show that a later change of the default does not reach
    // existing tweens; only c picks up InQuad, 0.5 * 0.5 = 0.25.
    tweens.SetDefaultEase(Ease::InQuad);
    Engine::Tweens::To([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.75f);
    EXPECT_FLOAT_EQ(c, 0.25f);
}

TEST_F(EaseOnTweens, CustomFunctionAndKeyframeCurvesDriveTheTween) {
    float a = 0, b = 0;
    auto ta = Linear(a, 10, 1).SetEase(Engine::EaseFunction([](float t) { return t * t * t; }));
    const Engine::Keyframe keys[] = {{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}};
    auto tb = Linear(b, 10, 1).SetEase(std::span<const Engine::Keyframe>(keys));
    EXPECT_EQ(ta.GetEase(), Ease::Custom);
    EXPECT_EQ(tb.GetEase(), Ease::Custom);
    Frames(4);
    // The cube of 0.5 is 0.125, times the end value 10.
    EXPECT_FLOAT_EQ(a, 1.25f);
    EXPECT_FLOAT_EQ(b, 10.0f);  // the curve already reached 1 at half time
}

}  // namespace
