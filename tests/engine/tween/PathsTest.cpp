// One tween, several ways to run it: a plain value tween settles into a lane, one with a
// callback is stepped on its own, a transform shortcut blends three lanes at once. What
// the tween shows must not depend on which of them runs it.
#include <array>
#include <vector>

#include "engine/core/SceneObject.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

using Engine::Ease;
using Engine::Tween;
namespace Tweens = Engine::Tweens;

using PathsTest = TweenTest;

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 60;  // a one-second tween at sixty frames per second

enum Path { kPlain, kWithOnComplete, kWithOnUpdate, kScaleShortcut, kPaths };
constexpr std::array<const char*, kPaths> kPathNames = {"plain", "with OnComplete", "with OnUpdate", "Scale shortcut"};

TEST_F(PathsTest, EveryEaseGivesTheSameValuesOnEveryPathAndEndsOnTheLastFrame) {
    for (int e = static_cast<int>(Ease::Linear); e < static_cast<int>(Ease::Custom); ++e) {
        const Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(Engine::EaseName(ease));
        std::array<float, 3> values = {1, 1, 1};
        Engine::Transform& box = scene.CreateObject("Box").GetTransform();
        int completions = 0, updates = 0;
        std::array<Tween, kPaths> tweens = {
            Tweens::To([&] { return values[0]; }, [&](float v) { values[0] = v; }, 2.0f, 1.0f).SetEase(ease),
            Tweens::To([&] { return values[1]; }, [&](float v) { values[1] = v; }, 2.0f, 1.0f)
                .SetEase(ease)
                .OnComplete([&] { ++completions; }),
            Tweens::To([&] { return values[2]; }, [&](float v) { values[2] = v; }, 2.0f, 1.0f)
                .SetEase(ease)
                .OnUpdate([&] { ++updates; }),
            Tweens::Scale(box, 2.0f, 1.0f).SetEase(ease),
        };
        for (int frame = 1; frame <= kFrames; ++frame) {
            runtime.Step(kFrame);
            const std::array<float, kPaths> seen = {values[0], values[1], values[2], box.LocalScale().x};
            for (int p = 1; p < kPaths; ++p)
                ASSERT_EQ(seen[p], seen[kPlain]) << kPathNames[p] << " at frame " << frame;
            for (int p = 0; p < kPaths; ++p)
                ASSERT_EQ(tweens[p].IsActive(), frame < kFrames) << kPathNames[p] << " at frame " << frame;
        }
        EXPECT_EQ(values[0], 2.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(updates, kFrames);
        Engine::DestroyImmediate(box.GetSceneObject());
    }
}

// Overshooting eases go past the end on the stepped path too, instead of being cut off.
TEST_F(PathsTest, OvershootSurvivesCallbacksAndShortcuts) {
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    Tweens::Scale(box, 2.0f, 1.0f).SetEase(Ease::OutBack);
    float elastic = 0, elasticPeak = 0;
    Tweens::To([&] { return elastic; }, [&](float v) { elastic = v; }, 1.0f, 1.0f)
        .SetEase(Ease::OutElastic)
        .OnComplete([] {})
        .OnUpdate([&] { elasticPeak = std::max(elasticPeak, elastic); });
    Engine::Transform& turner = scene.CreateObject("Turner").GetTransform();
    float yawPeak = 0;
    Tweens::RotateLocal(turner, {0, 90, 0}, 1.0f).SetEase(Ease::OutBack).OnUpdate([&] {
        yawPeak = std::max(yawPeak, turner.LocalEulerAngles().y);
    });
    for (int frame = 1; frame <= kFrames / 2; ++frame) runtime.Step(kFrame);
    EXPECT_NEAR(box.LocalScale().x, 2.0877f, 1e-3f);  // 1 + OutBack(0.5)
    for (int frame = kFrames / 2; frame < kFrames; ++frame) runtime.Step(kFrame);
    EXPECT_GT(elasticPeak, 1.1f);
    EXPECT_GT(yawPeak, 95.0f);
    EXPECT_EQ(box.LocalScale().x, 2.0f);
    EXPECT_EQ(elastic, 1.0f);
    EXPECT_NEAR(turner.LocalEulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
