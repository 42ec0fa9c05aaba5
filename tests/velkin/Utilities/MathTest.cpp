// Maths sugar: DMath's rounding, tolerances and angles, MathSugar's placement, range curves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include <glm/common.hpp>

#include "tests/velkin/Fixture.h"
#include "engine/core/Log.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/MathSugar.h"
#include "velkin/Utilities/RangeCurve.h"

using namespace Velkin::Utilities;

namespace VelkinTest {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // A tie goes to the even side, so 0.5 gives 0 and 2.5 gives 2, while 1.5 gives 2 and 3.5 gives
    // 4. Negative ties mirror this: -2.5 gives -2. Values off the half, such as 2.6, go to the
    // nearest integer.
    const std::vector<std::pair<float, int>> cases = {{0.5f, 0},  {1.5f, 2},  {2.5f, 2},  {3.5f, 4},   {-0.5f, 0},
                                                      {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(DMath::Round(value), rounded) << value;
}

TEST(Rounding, ValuesBeyondAnIntSaturateWithOneLine) {
    struct Case {
        float value;
        int rounded;
    } const cases[] = {{1e30f, std::numeric_limits<int>::max()},
                       {-1e30f, std::numeric_limits<int>::min()},
                       {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        // A new capture for each value, so the count of one error belongs to this value alone. NaN
        // has no nearest end and gives 0, also with one line.
        Engine::LogCapture log;
        EXPECT_EQ(DMath::Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(log.Errors().size(), 1u) << c.value;
    }
}

TEST(Tolerance, ComparisonsAreStrict) {
    // These values and their difference are exact in binary, so this really tests equality with
    // the tolerance and not a rounding error.
    EXPECT_FALSE(DMath::Almost(0.5f, 0.75f, 0.25f)) << "a difference equal to the tolerance is not below it";
    // With no tolerance given, 0.005 apart counts as equal and 0.02 does not, so the default lies
    // between the two.
    EXPECT_TRUE(DMath::Almost(1.0f, 1.005f));
    EXPECT_FALSE(DMath::Almost(1.0f, 1.02f));
    EXPECT_TRUE(DMath::AlmostZero(-0.009f));
    EXPECT_FALSE(DMath::AlmostZero(0.5f, 0.5f));
    EXPECT_TRUE(DMath::Almost(glm::vec3(1, 2, 3), glm::vec3(1.003f, 2, 3.003f)));
    EXPECT_FALSE(DMath::Almost(glm::vec3(0), glm::vec3(0, 0.5f, 0), 0.5f));
    // The product is taken per component: 1 * 4, 2 * -5 and 3 * 0.5.
    EXPECT_EQ(DMath::Multiply({1, 2, 3}, {4, -5, 0.5f}), glm::vec3(4, -10, 1.5f));
}

TEST(Ranges, BetweenIncludesBothEndsAndClampsOrderTheirLimits) {
    EXPECT_TRUE(MathSugar::Between(5, 5, 5));
    EXPECT_TRUE(MathSugar::Between(3, 1, 3));
    // The limits are taken as given and not swapped, unlike the ends of FactorRange.
    EXPECT_FALSE(MathSugar::Between(1, 3, 0)) << "a reversed range holds nothing";
    EXPECT_FALSE(MathSugar::Between(3.01f, 1, 3));

    EXPECT_FLOAT_EQ(MathSugar::Clamp(-1.0f, 0.0f, 2.0f), 0);
    EXPECT_FLOAT_EQ(MathSugar::Clamp(3.0f, 0.0f, 2.0f), 2);
    EXPECT_FLOAT_EQ(MathSugar::Clamp(1.5f, 0.0f, 2.0f), 1.5f);
    // Integer arguments still give a float result.
    EXPECT_FLOAT_EQ(MathSugar::Clamp(7, 0, 5), 5.0f);
    EXPECT_FLOAT_EQ(MathSugar::SignedClamp(-4.0f, 3.0f), -3);
    // Each axis has its own limit, applied on both sides of zero: 5 is cut to 1, -5 to -2, and 0.5
    // already lies within 3.
    EXPECT_EQ(MathSugar::SignedClamp(glm::vec3(5, -5, 0.5f), glm::vec3(1, 2, 3)), glm::vec3(1, -2, 0.5f));
    // LimitMax caps a value from above and LimitMin raises it from below, so both calls end at the
    // limit 3.
    EXPECT_FLOAT_EQ(MathSugar::LimitMax(5, 3), 3);
    EXPECT_FLOAT_EQ(MathSugar::LimitMin(1, 3), 3);
    EXPECT_FLOAT_EQ(MathSugar::Abs(-2.5f), 2.5f);
    EXPECT_EQ(MathSugar::SetY({1, 2, 3}, 9), glm::vec3(1, 9, 3));
}

TEST(Ranges, FactorRangeStartsAtTheLargerEnd) {
    // The result is the larger end plus the factor times the distance between the ends: 4 + 0.5 *
    // 2 = 5. Swapping the ends changes nothing, factor 0 gives the larger end 4, and -1 reaches
    // the smaller end 2.
    EXPECT_FLOAT_EQ(MathSugar::FactorRange(0.5f, 2, 4), 5);
    EXPECT_FLOAT_EQ(MathSugar::FactorRange(0.5f, 4, 2), 5);
    EXPECT_FLOAT_EQ(MathSugar::FactorRange(0, 2, 4), 4);
    EXPECT_FLOAT_EQ(MathSugar::FactorRange(-1, 2, 4), 2);
}

TEST(Angles, Angle360IsCounterClockwiseInZeroTo360) {
    struct Case {
        glm::vec2 p1, p2, o;
        float degrees;
    };
    // The angle runs from p1 to p2 around o, so swapping the points turns 90 into 270. Turning 45
    // degrees clockwise to (1, -1) reads 315. Lengths do not matter, and a point that coincides
    // with o has no direction and gives 0.
    const std::vector<Case> cases = {
        {{1, 0}, {0, 1}, {0, 0}, 90},     {{0, 1}, {1, 0}, {0, 0}, 270},   {{1, 0}, {1, 0}, {0, 0}, 0},
        {{1, 0}, {-1, 0}, {0, 0}, 180},   {{1, 0}, {1, -1}, {0, 0}, 315},  {{3, 0}, {0, 0.5f}, {0, 0}, 90},
        {{0, 0}, {1, 0}, {0, 0}, 0},      // a zero-length direction
        {{2, 1}, {1, 2}, {1, 1}, 90},     // about another origin
        {{1, 1}, {2, 1}, {1, 1}, 0},      // p1 at the origin
    };
    for (const Case& c : cases) {
        const float angle = MathSugar::Angle360(c.p1, c.p2, c.o);
        EXPECT_NEAR(angle, c.degrees, 1e-3f) << c.p1.x << "," << c.p1.y << " -> " << c.p2.x << "," << c.p2.y;
        EXPECT_GE(angle, 0);
        // The upper end is excluded: a full turn must read 0, even when rounding brings the result
        // close to 360.
        EXPECT_LT(angle, 360);
    }
}

class Placement : public Fixture {
protected:
    Engine::Transform& At(const char* name, glm::vec3 position) {
        Engine::Transform& t = scene->CreateObject(name).GetTransform();
        t.SetPosition(position);
        return t;
    }
};

TEST_F(Placement, DistancesRangesAndTheClosest) {
    Engine::Transform& origin = At("Origin", {0, 0, 0});
    // At (0, 3, 4) this is exactly 5 from the origin, as is Tie at (5, 0, 0), so the order in the
    // list decides between them.
    Engine::Transform& near = At("Near", {0, 3, 4});
    Engine::Transform& tie = At("Tie", {5, 0, 0});
    Engine::Transform& far = At("Far", {10, 0, 0});
    EXPECT_FLOAT_EQ(MathSugar::DistanceTo(origin, near), 5);
    EXPECT_FLOAT_EQ(MathSugar::DistanceTo(glm::vec3(1, 1, 1), glm::vec3(1, 1, 3)), 2);
    EXPECT_FALSE(MathSugar::InRange(origin, near, 5)) << "strict";
    EXPECT_TRUE(MathSugar::InRange(origin, near, 5.01f));

    std::vector<Engine::Transform*> list = {&far, &near, &tie};
    EXPECT_EQ(MathSugar::Closest(origin, list), &near) << "ties keep the earlier element";
    list = {&far, &tie, &near};
    EXPECT_EQ(MathSugar::Closest(origin, list), &tie);
    list = {&far};
    EXPECT_EQ(MathSugar::Closest(origin, list), &far);
    list.clear();
    // There is no null answer for an empty list, so callers have to check for one first.
    EXPECT_THROW(MathSugar::Closest(origin, list), std::out_of_range);
}

TEST_F(Placement, LookAtOnlyYTurnsAboutTheVerticalOnly) {
    Engine::Transform& rider = At("Rider", {0, 1, 0});
    // The target is 49 units higher, so a full look-at would tilt the rider steeply. Only the
    // heading along +X may be taken, which leaves forward level and up vertical.
    Engine::Transform& target = At("Target", {10, 50, 0});
    MathSugar::LookAtOnlyY(rider, target);
    const glm::vec3 forward = rider.Forward();
    EXPECT_NEAR(forward.x, 1, 1e-5f);
    EXPECT_NEAR(forward.y, 0, 1e-5f);
    EXPECT_NEAR(forward.z, 0, 1e-5f);
    EXPECT_NEAR(rider.Up().y, 1, 1e-5f);
}

TEST(Curves, RangeCurveScalesTheInputInsideAndTheOutputOutside) {
    RangeCurve curve;
    curve.factor = 2;
    curve.curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    curve.range = {10, 0};  // either end may be the larger
    EXPECT_FLOAT_EQ(curve.Min(), 0);
    EXPECT_FLOAT_EQ(curve.Max(), 10);
    // Outside the range the curve is read at its end and the result is multiplied by the factor: 2
    // * 0 below, and 2 * 1 above.
    EXPECT_FLOAT_EQ(curve.Compute(-1), 0);
    EXPECT_FLOAT_EQ(curve.Compute(11), 2);
    // Inside, the position in the range is multiplied before the curve is read: 5 is halfway, 0.5
    // * 2 = 1, and 2.5 gives 0.25 * 2 = 0.5. At 10 the input is 2 and the curve holds 1, so with
    // factor 2 the result jumps from 1 to 2 just past that end.
    EXPECT_FLOAT_EQ(curve.Compute(5), 1);
    EXPECT_FLOAT_EQ(curve.Compute(2.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Compute(10), 1) << "the curve's input goes past 1 and is held there";

    curve.factor = 1;
    EXPECT_FLOAT_EQ(curve.Compute(0), curve.Compute(-0.001f)) << "continuous at the ends with factor 1";
    EXPECT_FLOAT_EQ(curve.Compute(10), curve.Compute(10.001f));
}

// ------------------------------------------------------------ randomness

class Randomness : public Fixture {
protected:
    // A fixed seed repeats the same draws on each run, so the statistical limits below cannot fail
    // by chance now and then.
    Randomness() { runtime.GetRandom().Seed(1); }
    // For a share of one half, this many draws give a standard deviation of about 0.0025, so the
    // tolerance of 0.02 is wide for a correct generator.
    static constexpr int kDraws = 40000;

    template <class F>
    std::map<int, double> Shares(F draw) {
        // A value that is never drawn gets no key. The size checks therefore catch both missing
        // and unexpected values, and they come before at(), which would throw on a missing key.
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) ++counts[draw()];
        std::map<int, double> shares;
        for (const auto& [value, count] : counts) shares[value] = double(count) / kDraws;
        return shares;
    }
};

TEST_F(Randomness, IntegerDrawsIncludeBothEndsEachHalfAsOftenAsAnInnerValue) {
    const auto oneToThree = Shares([] { return DMath::Random(1, 3); });
    ASSERT_EQ(oneToThree.size(), 3u);
    // These shares match a uniform float from 1 to 3 rounded to an integer: 1 and 3 each receive a
    // stretch of 0.5 out of 2, and 2 receives a full 1.
    EXPECT_NEAR(oneToThree.at(1), 0.25, 0.02);
    EXPECT_NEAR(oneToThree.at(2), 0.5, 0.02);
    EXPECT_NEAR(oneToThree.at(3), 0.25, 0.02);

    const auto coin = Shares([] { return DMath::Random(0, 1); });
    ASSERT_EQ(coin.size(), 2u);
    EXPECT_NEAR(coin.at(0), 0.5, 0.02);

    const auto same = Shares([] { return DMath::Random(4, 4); });
    EXPECT_EQ(same, (std::map<int, double>{{4, 1.0}}));

    // Components are truncated toward zero before the draw: (1.9, 3.9) draws from 1 to 3.
    const auto truncated = Shares([] { return DMath::RandomInt({1.9f, 3.9f}); });
    ASSERT_EQ(truncated.size(), 3u);
    EXPECT_EQ(truncated.begin()->first, 1);
    EXPECT_EQ(truncated.rbegin()->first, 3);
    EXPECT_NEAR(truncated.at(2), 0.5, 0.02);
    const auto negative = Shares([] { return DMath::RandomInt({-2.9f, -1.1f}); });
    // Truncation turns -2.9 into -2 and -1.1 into -1; rounding down would have given -3 and -2.
    EXPECT_EQ(negative.begin()->first, -2);
    EXPECT_EQ(negative.rbegin()->first, -1);
}

TEST_F(Randomness, FloatDrawsAndSignsStayInTheirRanges) {
    // Start beyond the opposite ends, so the first draw replaces both.
    float low = 1e9f, high = -1e9f;
    int positive = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float f = DMath::Random(-2.0f, 3.0f);
        low = std::min(low, f);
        high = std::max(high, f);
        const float a = DMath::RandomByAmplitude(0.5f);
        ASSERT_TRUE(a >= -0.5f && a <= 0.5f) << a;
        const float r = DMath::RandomFloat({4, 6});
        ASSERT_TRUE(r >= 4 && r <= 6) << r;
        const int sign = DMath::RandomSign();
        ASSERT_TRUE(sign == 1 || sign == -1);
        positive += sign == 1;
    }
    EXPECT_GE(low, -2.0f);
    EXPECT_LE(high, 3.0f);
    // The bounds alone would also accept a constant. With 40000 draws over a width of 5, about 80
    // fall within 0.01 of each end.
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 2.99f);
    EXPECT_NEAR(double(positive) / kDraws, 0.5, 0.02);
}

TEST_F(Randomness, PointsInBoxes) {
    struct Case {
        const char* name;
        std::function<glm::vec3()> draw;
        glm::vec3 lo, hi;
    };
    // The single size is the full edge when only positive values are wanted, giving 0 to 2, but
    // half the edge with both signs, giving -2 to 2. The flat variant keeps z at 0.
    const std::vector<Case> cases = {
        {"cube, positive only", [] { return DMath::RandomPointInsideBox(2, false); }, {0, 0, 0}, {2, 2, 2}},
        {"cube, both signs", [] { return DMath::RandomPointInsideBox(2); }, {-2, -2, -2}, {2, 2, 2}},
        {"box", [] { return DMath::RandomPointInsideBox(1, 2, 3); }, {-1, -2, -3}, {1, 2, 3}},
        {"flat", [] { return DMath::RandomPointInsideBox2D(2); }, {-2, -2, 0}, {2, 2, 0}},
        {"corners", [] { return DMath::RandomPointInsideBox(glm::vec3(1, 5, -3), glm::vec3(2, 6, -1)); }, {1, 5, -3},
         {2, 6, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 low(1e9f), high(-1e9f);
        for (int i = 0; i < 2000; ++i) {
            const glm::vec3 p = c.draw();
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(p[k], c.lo[k]);
                ASSERT_LE(p[k], c.hi[k]);
            }
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // The draws spread over the box rather than clustering in one corner.
        for (int k = 0; k < 3; ++k) {
            // Each axis must come within 5% of its extent from both ends. The added 1e-6 keeps a
            // tolerance for the flat box, whose z extent is 0.
            EXPECT_NEAR(low[k], c.lo[k], 0.05f * (c.hi[k] - c.lo[k]) + 1e-6f);
            EXPECT_NEAR(high[k], c.hi[k], 0.05f * (c.hi[k] - c.lo[k]) + 1e-6f);
        }
    }
}

TEST_F(Randomness, BoxComponentsAreDrawnInXYZOrder) {
    runtime.GetRandom().Seed(7);
    const glm::vec3 p = DMath::RandomPointInsideBox(glm::vec3(0, 10, 100), glm::vec3(1, 11, 101));
    // Reseeding replays the same sequence, so three single draws must rebuild the point exactly.
    // They are separate statements because C++ leaves the evaluation order of call arguments
    // unspecified; drawing inside the vec3 call could swap the axes.
    runtime.GetRandom().Seed(7);
    const float x = DMath::Random(0.0f, 1.0f);
    const float y = DMath::Random(10.0f, 11.0f);
    const float z = DMath::Random(100.0f, 101.0f);
    EXPECT_EQ(p, glm::vec3(x, y, z));
}

}  // namespace
}  // namespace VelkinTest
