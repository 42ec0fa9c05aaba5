// Trail ribbons recorded in game time, checked on the CPU through the strip points they hand the frame.
#include "SceneTestSupport.h"

#include "engine/render/TrailRenderer.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

struct TrailRig : SceneRig {
    TrailRig() {
        trail = &scene->CreateObject("Paper").AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->startWidth = 0.2f;
        trail->endWidth = 0.0f;
        trail->startColor = Color{1, 0, 0, 1};
        trail->endColor = Color{1, 0, 0, 0};
    }
    // Moves 0.1 units along +X per frame.
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            trail->GetTransform().Translate({0.1f, 0, 0});
            Step();
        }
    }
    std::vector<RibbonPoint> Ribbon() const {
        std::vector<RibbonPoint> points;
        trail->AppendRibbon(points);
        return points;
    }
    TrailRenderer* trail = nullptr;
};

TEST(TrailRendererTest, KeepsTheLastTimeSecondsOfThePath) {
    TrailRig rig;
    rig.Fly(60);
    const auto& points = rig.trail->Points();
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.back().position.x, 6.0f, 1e-4f);
    EXPECT_LE(points.front().age, 0.5f);
    // Half a second at six units per second: the tail is three units back.
    EXPECT_NEAR(points.front().position.x, 3.0f, 0.11f);

    // Slow motion stretches the ribbon's life with the game clock.
    rig.runtime.GetTime().SetTimeScale(0.5f);
    rig.Fly(60);
    EXPECT_NEAR(rig.trail->Points().back().position.x - rig.trail->Points().front().position.x, 6.0f, 0.11f);
}

TEST(TrailRendererTest, ARestingObjectDoesNotPileUpPointsAndItsTrailShrinksAway) {
    TrailRig rig;
    rig.Fly(10);
    rig.Step(120);
    EXPECT_LE(rig.trail->Points().size(), 2u);
    EXPECT_LE(rig.Ribbon().size(), 2u);
}

TEST(TrailRendererTest, FadesAndNarrowsFromHeadToTailAsOneStrip) {
    TrailRig rig;
    rig.Fly(20);
    const std::vector<RibbonPoint> points = rig.Ribbon();
    ASSERT_GT(points.size(), 10u);
    // Newest first: full colour and width at the object.
    EXPECT_TRUE(points.front().start);
    EXPECT_NEAR(points.front().position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(points.front().color.a, 1.0f, 1e-4f);
    EXPECT_NEAR(points.front().width, 0.2f, 1e-4f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_FALSE(points[i].start) << "the strip breaks at point " << i;
        EXPECT_LE(points[i].color.a, points[i - 1].color.a + 1e-5f);
        EXPECT_LE(points[i].width, points[i - 1].width + 1e-5f);
        EXPECT_LT(points[i].position.x, points[i - 1].position.x);
    }
    EXPECT_EQ(rig.trail->ColorAt(0.5f), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(rig.trail->WidthAt(2.0f), 0.0f);
}

TEST(TrailRendererTest, DisablingDropsTheRibbonAndStopsRecording) {
    TrailRig rig;
    rig.Fly(10);
    rig.trail->SetEnabled(false);
    EXPECT_TRUE(rig.trail->Points().empty());
    rig.Fly(10);
    EXPECT_TRUE(rig.trail->Points().empty());
    // Enabled again far away: no streak back to where it was switched off.
    rig.trail->SetEnabled(true);
    rig.Fly(2);
    EXPECT_GT(rig.trail->Points().front().position.x, 2.0f);

    rig.trail->GetSceneObject().SetActive(false);
    EXPECT_TRUE(rig.trail->Points().empty());
}

TEST(TrailRendererTest, NotEmittingLetsTheRibbonAgeOut) {
    TrailRig rig;
    rig.Fly(10);
    rig.trail->emitting = false;
    const std::size_t before = rig.trail->Points().size();
    rig.Fly(10);  // 0.17 s: some of the old points remain, nothing new is added
    EXPECT_LE(rig.trail->Points().size(), before);
    EXPECT_LT(rig.trail->Points().back().position.x, 1.0f + 1e-4f);
    rig.Fly(30);
    EXPECT_TRUE(rig.trail->Points().empty());
}

}  // namespace
}  // namespace Engine::Testing
