#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/tween/TweenShapes.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using Engine::Ease;
using Engine::RotateMode;
namespace Tweens = Engine::Tweens;

using ShapesTest = TweenTest;

// Angle in degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST_F(ShapesTest, PunchSwingsAndEndsExactlyWhereItStarted) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    box.SetLocalScale({1, 2, 3});
    const glm::vec3 start = box.LocalScale();
    Tweens::PunchScale(box, glm::vec3(0.2f), 0.3f, 8, 1).SetEase(Ease::Linear);
    float above = 0, below = 0;
    for (int i = 0; i < 17; ++i) {
        runtime.Step(1.0f / 60);
        const float d = box.LocalScale().x - start.x;
        above = std::max(above, d);
        below = std::min(below, d);
    }
    EXPECT_GT(above, 0.1f);
    EXPECT_LT(below, -0.05f);  // elasticity 1 swings past the start
    EXPECT_LE(above, 0.2f);
    Frames(2);
    EXPECT_EQ(box.LocalScale(), start);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(PunchShape, ZeroElasticityNeverGoesPastTheStart) {
    for (float t = 0; t <= 1; t += 0.01f) EXPECT_GE(Engine::PunchOffset({1, 0, 0}, t, 6, 0).x, 0.0f);
    EXPECT_EQ(Engine::PunchOffset({1, 1, 1}, 1, 6, 1), glm::vec3(0));
}

TEST_F(ShapesTest, ShakeStaysWithinItsStrengthAndEndsExactlyWhereItStarted) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    box.SetPosition({5, 6, 7});
    const glm::vec3 start = box.Position();
    Tweens::ShakePosition(box, 0.5f, glm::vec3(1, 0.5f, 0), 10, 90, true);
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        runtime.Step(1.0f / 60);
        const glm::vec3 d = box.Position() - start;
        EXPECT_LE(std::abs(d.x), 1.0001f);
        EXPECT_LE(std::abs(d.y), 0.5001f);
        EXPECT_NEAR(d.z, 0, 1e-5f);
        furthest = std::max(furthest, glm::length(d));
    }
    EXPECT_GT(furthest, 0.2f);
    Frames(1);
    EXPECT_EQ(box.Position(), start);
}

TEST(ShakeShape, PointsFadeOutAndTheLastIsZero) {
    Engine::Random random(5);
    std::vector<glm::vec3> offsets;
    Engine::BuildShakeOffsets(offsets, glm::vec3(2), 8, 0, true, random);
    ASSERT_EQ(offsets.size(), 9u);
    EXPECT_EQ(offsets.back(), glm::vec3(0));
    EXPECT_NEAR(glm::length(offsets[0]), 2, 1e-4f);
    // Randomness 0: each point is the opposite of the one before, a little weaker.
    EXPECT_LT(glm::dot(offsets[0], offsets[1]), 0);
    EXPECT_LT(glm::length(offsets[1]), glm::length(offsets[0]));
    EXPECT_EQ(Engine::ShakeOffset(offsets, 0), glm::vec3(0));
    EXPECT_EQ(Engine::ShakeOffset(offsets, 1), glm::vec3(0));
}

TEST_F(ShapesTest, JumpRisesByItsPowerAndLandsExactlyOnItsEnd) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    const glm::vec3 end(4.3f, 0, -1.7f);
    Tweens::JumpTo(box, end, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    float highest = 0;
    int landings = 0;
    float previous = 0;
    bool rising = true;
    for (int i = 0; i < 59; ++i) {
        runtime.Step(1.0f / 60);
        const float y = box.Position().y;
        highest = std::max(highest, y);
        if (rising && y < previous) rising = false;
        if (!rising && y > previous) {
            ++landings;
            rising = true;
        }
        previous = y;
    }
    EXPECT_NEAR(highest, 2.0f, 0.02f);
    EXPECT_EQ(landings, 1);  // two hops: one landing between them
    Frames(1);
    EXPECT_EQ(box.Position(), end);
}

TEST_F(ShapesTest, RelativeJumpLandsOnStartPlusOffset) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    box.SetLocalPosition({1, 1, 1});
    Tweens::JumpTo(box, {0, 0, 3}, 1, 1, 0.5f, true).SetRelative();
    Frames(4);
    EXPECT_EQ(box.LocalPosition(), glm::vec3(1, 1, 4));
}

TEST_F(ShapesTest, FullTurnsGoBeyond360WhileShortestTakesTheShortWay) {
    Engine::Transform& full = scene.CreateObject("Full").GetTransform();
    Engine::Transform& shortest = scene.CreateObject("Shortest").GetTransform();
    Tweens::Rotate(full, {0, 270, 0}, 1, RotateMode::FullTurns).SetEase(Ease::Linear);
    Tweens::Rotate(shortest, {0, 270, 0}, 1, RotateMode::Shortest).SetEase(Ease::Linear);
    Frames(4);
    // Half way: 135 degrees one way against 45 degrees the other way.
    EXPECT_NEAR(AngleBetween(full.Rotation(), Engine::Transform::EulerToQuat({0, 135, 0})), 0, 0.05f);
    EXPECT_NEAR(AngleBetween(shortest.Rotation(), Engine::Transform::EulerToQuat({0, -45, 0})), 0, 0.05f);
    Frames(4);
    EXPECT_NEAR(AngleBetween(full.Rotation(), shortest.Rotation()), 0, 0.05f);
}

TEST_F(ShapesTest, TwoFullTurnsComeBackToTheStartHavingTurned) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    Tweens::RotateLocal(box, {0, 0, 720}, 1, RotateMode::FullTurns).SetEase(Ease::Linear);
    Frames(1);  // 90 degrees
    EXPECT_NEAR(AngleBetween(box.LocalRotation(), Engine::Transform::EulerToQuat({0, 0, 90})), 0, 0.05f);
    Frames(7);
    EXPECT_NEAR(AngleBetween(box.LocalRotation(), glm::quat(1, 0, 0, 0)), 0, 0.05f);
}

TEST_F(ShapesTest, RelativeShortestRotationAddsToTheStartAngles) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    box.SetEulerAngles({0, 30, 0});
    Tweens::Rotate(box, {0, 60, 0}, 0.5f).SetRelative();
    Frames(4);
    EXPECT_NEAR(AngleBetween(box.Rotation(), Engine::Transform::EulerToQuat({0, 90, 0})), 0, 0.05f);
}

TEST_F(ShapesTest, VectorColourAndAlphaTweens) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    Engine::Color colour(1, 0, 0, 1), faded(0.2f, 0.4f, 0.6f, 1);
    glm::vec2 v2(0);
    Tweens::Scale(box, 3.0f, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Engine::Color c) { colour = c; }, Engine::Color(0, 0, 1, 0), 1)
        .SetEase(Ease::Linear);
    Tweens::ToAlpha([&] { return faded; }, [&](Engine::Color c) { faded = c; }, 0.0f, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, -2), 1).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(box.LocalScale(), glm::vec3(2));
    EXPECT_EQ(colour, Engine::Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(faded, Engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(v2, glm::vec2(1, -1));
}

}  // namespace
