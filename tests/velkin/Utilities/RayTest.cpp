// Rays: DRay's single rays and fans, the ray sensor, and the debugger pause.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/velkin/Common/BehavioursFixture.h"
#include "velkin/Utilities/DRay.h"
#include "velkin/Utilities/DRaySensor.h"
#include "velkin/Utilities/DebuggerPause.h"

using Velkin::Utilities::DRay;

namespace {

constexpr Engine::LayerMask kAll = Engine::LayerMask::All();

// Stands in as the pause service and counts the requests, so a test can tell how many rays asked
// without halting the run.
class CountingPause : public Velkin::Utilities::DebuggerPause {
public:
    int requests = 0;
    void Pause() override { ++requests; }
};

class RayTest : public BehavioursTest::Fixture {
protected:
    // A small wall `distance` ahead along the direction `degrees` clockwise from +Z, seen from above.
    Engine::SceneObject& WallAt(float degrees, float distance = 5, int layer = 0) {
        // Sine goes to x and cosine to z, so 0 degrees is straight ahead at (0, 0, 5) and 90
        // degrees is at (5, 0, 0).
        const float r = glm::radians(degrees);
        Engine::SceneObject& wall = StaticBox("Wall" + std::to_string(int(degrees)),
                                              {distance * std::sin(r), 0, distance * std::cos(r)}, glm::vec3(1));
        wall.SetLayer(layer);
        return wall;
    }
    Engine::Transform& Origin() { return origin.GetTransform(); }
    Engine::PhysicsService& Physics() { return runtime.GetService<Engine::PhysicsService>(); }

    Engine::SceneObject& origin = Object("Eye");
};

TEST_F(RayTest, OneRayRespectsLengthAndMaskAndLeavesALine) {
    // Placed on layer 3, so the masks in the table can both include and exclude it.
    WallAt(0, 5, 3);
    Physics().Debug().Clear();
    struct Case {
        float length;
        Engine::LayerMask mask;
        bool hits;
    } const cases[] = {
        {10, kAll, true}, {4, kAll, false}, {10, Engine::LayerMask::Of(3), true}, {10, Engine::LayerMask::Of(2), false},
        {10, Engine::LayerMask::None(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " mask " << c.mask.bits);
        Physics().Debug().Clear();
        const auto hit = DRay::GetForwardHit(Origin(), c.length, c.mask);
        EXPECT_EQ(hit.has_value(), c.hits);
        EXPECT_EQ(DRay::IsForwardHit(Origin(), c.length, c.mask), c.hits);
        // GetForwardHit and IsForwardHit each cast a ray of their own, and each leaves one line.
        ASSERT_EQ(Physics().Debug().Lines().size(), 2u);
        const auto& line = Physics().Debug().Lines().front();
        EXPECT_EQ(line.color.g, c.hits ? 1 : 0) << "green to the hit, red along a miss";
        // The wall's centre is 5 away and it is 1 thick, so its near face lies at 4.5. A miss is
        // drawn to the full length.
        EXPECT_NEAR(line.to.z, c.hits ? 4.5f : c.length, 1e-3f);
        if (hit) {
            EXPECT_EQ(hit->collider->GetSceneObject().Name(), "Wall0");
        }
    }
}

TEST_F(RayTest, AFanAveragesTheAnglesOfItsHitsPlainly) {
    struct Case {
        std::vector<float> walls;
        int hits;
        std::optional<float> average;
    } const cases[] = {
        {{0, 36}, 2, 18.0f},
        {{0, 324}, 2, 162.0f},  // not a circular mean
        {{108}, 1, 108.0f},
        {{}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case needs a world without the previous walls. The fixture's own eye goes with the
        // old scene, so the scene pointer is renewed and a new eye is used from here on.
        runtime.Scenes().ReplaceWithEmpty("Fan");
        scene = &runtime.Scenes().Active();
        Engine::SceneObject& eye = Object("Eye");
        for (float degrees : c.walls) WallAt(degrees);
        SCOPED_TRACE(testing::Message() << c.walls.size() << " walls");
        const auto average = DRay::GetAverageHitAngle(eye.GetTransform(), {0, 0, 1}, 10, kAll);
        ASSERT_EQ(average.has_value(), c.average.has_value());
        if (average) {
            EXPECT_NEAR(*average, *c.average, 1e-3f);
        }
        EXPECT_EQ(DRay::GetHitAngular(eye.GetTransform(), {0, 0, 1}, 10, kAll).size(), std::size_t(c.hits));
        EXPECT_EQ(DRay::IsHitAngular(eye.GetTransform(), {0, 0, 1}, 10, kAll), c.hits > 0);
    }
}

TEST_F(RayTest, AFanOfNoRaysCastsNothing) {
    WallAt(0);
    Physics().Debug().Clear();
    // A count of zero or below gives an empty answer instead of an error, and the absence of lines
    // proves that no ray was cast.
    EXPECT_TRUE(DRay::GetHitAngular(Origin(), {0, 0, 1}, 10, kAll, 0).empty());
    EXPECT_FALSE(DRay::GetAverageHitAngle(Origin(), {0, 0, 1}, 10, kAll, -3).has_value());
    EXPECT_TRUE(Physics().Debug().Lines().empty());
}

TEST_F(RayTest, EveryRayAsksForADebuggerPauseOnlyWhenEnabled) {
    CountingPause& pause = runtime.AddService<CountingPause>();
    WallAt(0);
    // The setting is off at first, so neither the single ray nor the fan may ask.
    DRay::IsForwardHit(Origin(), 10, kAll);
    DRay::GetHitAngular(Origin(), {0, 0, 1}, 10, kAll);
    EXPECT_EQ(pause.requests, 0);

    UseCoreSettings("\"raycastDebugPauseEnabled\": true");
    DRay::IsForwardHit(Origin(), 10, kAll);
    EXPECT_EQ(pause.requests, 1);
    DRay::GetHitAngular(Origin(), {0, 0, 1}, 10, kAll);
    // One request from the single ray plus ten from the fan.
    EXPECT_EQ(pause.requests, 11) << "each ray of the fan asks";
}

// --- the sensor component

class RaySensorTest : public RayTest {
protected:
    Velkin::DRay& Sensor(float checkDelay) {
        auto& sensor = origin.AddComponent<Velkin::DRay>();
        // The fields are filled in before the test takes its first step, so the component's start
        // already sees them.
        sensor._layer = kAll;
        sensor._distance = 10;
        sensor._checkDelay = checkDelay;
        return sensor;
    }
    Engine::SceneObject& wall = WallAt(0);
};

TEST_F(RaySensorTest, EveryPhysicsStepWithANegativeDelay) {
    wall.SetActive(false);
    Velkin::DRay& sensor = Sensor(-1);
    // One step after each switch is enough for the answer to follow, in both directions.
    runtime.Step(0.02f);
    EXPECT_FALSE(sensor.IsHit());
    wall.SetActive(true);
    runtime.Step(0.02f);
    EXPECT_TRUE(sensor.IsHit());
    wall.SetActive(false);
    runtime.Step(0.02f);
    EXPECT_FALSE(sensor.IsHit());
}

TEST_F(RaySensorTest, AtStartThenEveryDelayOfGameTimeUntilDisabled) {
    Velkin::DRay& sensor = Sensor(0.5f);
    // Small frames, up to a game time, so the checks' times are known to a frame.
    auto until = [this](float gameTime) {
        while (GameTime() < gameTime - 1e-4f) runtime.Step(0.01f);
    };
    // The first look comes on the first frame, so the next ones fall just after 0.5 and 1.0. The
    // checks at exactly those times still expect the old answer, and those about a tenth later
    // expect the new one.
    until(0.1f);  // started on the first frame: looked once, next look half a second later
    EXPECT_TRUE(sensor.IsHit());
    wall.SetActive(false);
    until(0.5f);
    EXPECT_TRUE(sensor.IsHit()) << "no look between checks";
    until(0.6f);
    EXPECT_FALSE(sensor.IsHit());

    // Each step now advances game time by half as much, and until simply takes more of them.
    runtime.GetTime().SetTimeScale(0.5f);  // game time decides, not real time
    wall.SetActive(true);
    until(1.0f);
    EXPECT_FALSE(sensor.IsHit());
    until(1.12f);
    EXPECT_TRUE(sensor.IsHit());

    // The next look is due shortly after 1.5, so waiting to 1.7 lets the routine notice that it is
    // disabled. Afterwards the wall disappears, but the last answer, a hit, stays.
    sensor.SetEnabled(false);
    until(1.7f);  // the routine finds it disabled and ends
    sensor.SetEnabled(true);
    wall.SetActive(false);
    until(4);
    EXPECT_TRUE(sensor.IsHit()) << "enabling again does not restart the looks";
}

}  // namespace
