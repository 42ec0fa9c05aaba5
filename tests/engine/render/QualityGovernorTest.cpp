#include "engine/render/QualityGovernor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::QualityGovernor;

constexpr float kFast = 0.010f;  // well within a 1/30 s budget
constexpr float kOk = 0.025f;    // within it, but without room for more
constexpr float kSlow = 0.050f;

// Feeds the warm-up at `warmUp` seconds a frame, then one window per entry of `windows`,
// and records the level after each window.
std::vector<int> LevelsAfter(float warmUp, const std::vector<std::vector<float>>& windows) {
    QualityGovernor governor;
    for (int i = 0; i < QualityGovernor::kWarmUpFrames; ++i) governor.Observe(warmUp);
    std::vector<int> levels;
    for (const auto& window : windows) {
        for (int i = 0; i < QualityGovernor::kFramesPerWindow; ++i)
            governor.Observe(window[static_cast<std::size_t>(i) % window.size()]);
        levels.push_back(governor.Level());
    }
    return levels;
}

struct Case {
    std::string name;
    float warmUp;
    std::vector<std::vector<float>> windows;
    std::vector<int> levels;
};

TEST(QualityGovernor, StepsByTheMedianFrameOfEachWindow) {
    const std::vector<Case> cases = {
        {"a fast device keeps everything", kFast, {{kFast}, {kFast}}, {2, 2}},
        {"a slow start (loading) is not the game's pace", kSlow, {{kFast}}, {2}},
        {"a slow device loses anti-aliasing, then shadows, and no more", kFast,
         {{kSlow}, {kSlow}, {kSlow}, {kSlow}}, {1, 0, 0, 0}},
        {"a few long frames in a window do not count", kFast, {{kFast, kFast, kSlow}}, {2}},
        {"within the budget but without room: stays down", kFast, {{kSlow}, {kOk}, {kOk}}, {1, 1, 1}},
        {"room again: one level back up", kFast, {{kSlow}, {kSlow}, {kFast}, {kFast}}, {1, 0, 1, 2}},
        {"a level left twice for being slow is not tried again", kFast,
         {{kSlow}, {kFast}, {kSlow}, {kFast}, {kFast}}, {1, 2, 1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelsAfter(c.warmUp, c.windows), c.levels) << c.name;
}

TEST(QualityGovernor, LevelsNameWhatIsDrawn) {
    QualityGovernor governor;
    EXPECT_TRUE(governor.Quality().antiAliasing);
    EXPECT_TRUE(governor.Quality().shadows);
    for (int i = 0; i < QualityGovernor::kWarmUpFrames; ++i) EXPECT_FALSE(governor.Observe(kSlow));
    bool changed = false;
    for (int i = 0; i < QualityGovernor::kFramesPerWindow; ++i) changed = governor.Observe(kSlow);
    EXPECT_TRUE(changed) << "the last frame of a window that changes the level says so";
    EXPECT_EQ(governor.Quality(), (Engine::RenderQuality{.antiAliasing = false, .shadows = true}));
    for (int i = 0; i < QualityGovernor::kFramesPerWindow; ++i) governor.Observe(kSlow);
    EXPECT_EQ(governor.Quality(), (Engine::RenderQuality{.antiAliasing = false, .shadows = false}));
}

}  // namespace
