/*
 * Checks how the runtime turns real frame lengths into game time, fixed updates and frame counts.
 * Time scale and fixed step are set on the runtime's clock, steps of known length follow, and a
 * counting component or the clock itself gives the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

class Counter : public Component {
public:
    int fixed = 0, frames = 0;

protected:
    void OnFixedUpdate() override { ++fixed; }
    void OnUpdate() override { ++frames; }
};

struct FixedSteps : ::testing::TestWithParam<std::tuple<float, float, int>> {};

// (time scale, fixed step, fixed updates over one real second at 60 frames per second)
TEST_P(FixedSteps, FollowScaledTime) {
    const auto [scale, step, expected] = GetParam();
    Runtime runtime;
    auto& counter = runtime.Scenes().ReplaceWithEmpty("T").CreateObject("C").AddComponent<Counter>();
    // Adds no time but counts as a frame, hence 61 updates below for 60 timed steps.
    runtime.Step(0);  // start
    runtime.GetTime().SetTimeScale(scale);
    runtime.GetTime().SetFixedDeltaTime(step);
    for (int i = 0; i < 60; ++i) runtime.Step(1.0f / 60);
    EXPECT_EQ(counter.fixed, expected);
    EXPECT_EQ(counter.frames, 61);
}

// Expected count is scale divided by step, as in 0.5 / 0.01 = 50. A step of 0 gives no fixed
// updates at all.
INSTANTIATE_TEST_SUITE_P(Time, FixedSteps,
                         ::testing::Values(std::make_tuple(1.0f, 0.02f, 50), std::make_tuple(0.5f, 0.02f, 25),
                                           std::make_tuple(0.5f, 0.01f, 50), std::make_tuple(0.0f, 0.02f, 0),
                                           std::make_tuple(0.0f, 0.0f, 0), std::make_tuple(1.0f, 0.0f, 0)));

TEST(Time, ScaledAndUnscaledClocks) {
    Runtime runtime;
    Time& time = runtime.GetTime();
    runtime.Step(0.1f);
    time.SetTimeScale(0.25f);
    runtime.Step(0.1f);
    // 0.1 s at full scale plus 0.1 s at a quarter make 0.125 s.
    EXPECT_NEAR(time.GameTime(), 0.125f, 1e-6f);
    EXPECT_NEAR(time.UnscaledTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(time.DeltaTime(), 0.025f, 1e-6f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 0.1f, 1e-6f);
    EXPECT_EQ(time.FrameCount(), 2);
}

TEST(Time, RefusesBadScalesAndCapsLongFrames) {
    Runtime runtime;
    Time& time = runtime.GetTime();
    LogCapture log;
    time.SetTimeScale(-1);
    time.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    // Both refused values leave the scale at 1 and log one error each.
    EXPECT_EQ(time.TimeScale(), 1);
    EXPECT_EQ(log.Errors().size(), 2u);
    runtime.Step(5);  // a hitch
    EXPECT_NEAR(time.GameTime(), Time::kMaximumDeltaTime, 1e-6f);
}

}  // namespace
