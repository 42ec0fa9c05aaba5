/*
 * Tests a fade that drives two tweens when its object has both a sprite and a canvas image, of
 * which the image's is the animation's current tween. The helper sets up a half-second linear fade
 * to 0.25 that waits for Play, so a test can change the target first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasImage.h"
#include "tests/velkin/Animations/AnimationFixture.h"
#include "velkin/Animations/FadeAnimation.h"

using namespace Velkin::Animations;

namespace VelkinTest {
namespace {

class Fades : public AnimationFixture {
protected:
    FadeAnimation& Fade(Engine::SceneObject& object) {
        return Add<FadeAnimation>(object, [](FadeAnimation& a) {
            a.to = 0.25f;
            a.duration = 0.5f;
            a._ease = Engine::Ease::Linear;
            a._playMode = AnimationPlayMode::PlayByScript;
        });
    }
};

TEST_F(Fades, BothTheSpriteAndTheGraphicFadeAndTheGraphicsTweenIsTheAnimations) {
    Engine::SceneObject& object = scene->CreateObject("Both");
    auto& sprite = object.AddComponent<Engine::SpriteRenderer>();
    auto& image = object.AddComponent<Engine::CanvasImage>();
    FadeAnimation& fade = Fade(object);
    fade.Play();
    Seconds(0.25f);
    // Halfway through, the linear image fade gives 1 - 0.5 * 0.75 = 0.625. The sprite is held only
    // to a range, as its tween need not follow that ease.
    EXPECT_GT(sprite.color.a, 0.25f);
    EXPECT_LT(sprite.color.a, 1.0f);
    EXPECT_NEAR(image.Alpha(), 0.625f, 1e-4f) << "the animation's own ease applies to its tween";

    fade.CurrentTween().Kill();
    Seconds(0.5f);
    EXPECT_NEAR(sprite.color.a, 0.25f, 1e-4f) << "the sprite's tween runs on by itself";
    EXPECT_NEAR(image.Alpha(), 0.625f, 1e-4f);
}

TEST_F(Fades, ARetargetedFadeFadesTheNewTargetsSprite) {
    Engine::SceneObject& own = scene->CreateObject("Own");
    own.AddComponent<Engine::SpriteRenderer>();
    Engine::SceneObject& other = scene->CreateObject("Other");
    auto& sprite = other.AddComponent<Engine::SpriteRenderer>();
    FadeAnimation& fade = Fade(own);
    // The animation's own object has a sprite too, which must stay opaque, so SetTarget has to
    // come before the Play that builds the tween.
    fade.SetTarget(&other.GetTransform());
    fade.Play();
    Seconds(0.5f);
    EXPECT_NEAR(sprite.color.a, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(own.GetComponent<Engine::SpriteRenderer>()->color.a, 1.0f);
    EXPECT_TRUE(fade.CurrentTween().IsActive()) << "kept for replays";
}

TEST_F(Fades, AFadeWithNothingToFadeFailsAtItsBuild) {
    Engine::LogCapture log;
    FadeAnimation& fade = Fade(scene->CreateObject("Bare"));
    fade.Play();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("Can`t fade because there is no maskable or SpriteRenderer!"));
}

}  // namespace
}  // namespace VelkinTest
