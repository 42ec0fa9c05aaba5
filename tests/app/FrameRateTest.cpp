#include <gtest/gtest.h>

#include "app/FrameRate.h"

#include <vector>

using PaperRoute::SummariseFrameRate;

namespace {

std::vector<float> Repeat(std::vector<float> frames, int count, float seconds) {
    frames.insert(frames.end(), static_cast<std::size_t>(count), seconds);
    return frames;
}

TEST(FrameRate, WarmUpFramesDoNotCount) {
    // A two-second first frame (shader building) would halve the mean if it counted.
    const auto s = SummariseFrameRate(Repeat({2.0f, 0.5f}, 120, 1.0f / 40.0f), 2);
    EXPECT_EQ(s.frames, 120);
    EXPECT_NEAR(s.mean, 40.0, 0.01);
    EXPECT_NEAR(s.median, 40.0, 0.01);
    EXPECT_NEAR(s.slowestSecond, 40.0, 1.0);
}

TEST(FrameRate, OneStallShowsInTheSlowestSecondNotTheMedian) {
    auto frames = Repeat({}, 90, 1.0f / 60.0f);  // 1.5 s
    frames.push_back(1.0f);                     // a whole second without a frame, then one
    frames = Repeat(frames, 120, 1.0f / 60.0f);
    const auto s = SummariseFrameRate(frames, 0);
    EXPECT_NEAR(s.median, 60.0, 0.01);
    EXPECT_LT(s.mean, 60.0);
    EXPECT_LE(s.slowestSecond, 31.0);  // the stalled second holds only the frames beside it
}

TEST(FrameRate, NothingLeftAfterTheWarmUp) {
    const auto s = SummariseFrameRate({0.1f, 0.1f}, 60);
    EXPECT_EQ(s.frames, 0);
    EXPECT_EQ(s.mean, 0.0);
    EXPECT_EQ(PaperRoute::FrameRateLine(s), "fps mean 0.0 median 0.0 slowest-second 0 frames 0");
}

}  // namespace
