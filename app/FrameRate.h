#pragma once

#include <string>
#include <vector>

namespace PaperRoute {

// What a window run drew per second, from the real length of each frame.
struct FrameRateSummary {
    long frames = 0;             // counted, after the warm-up
    double mean = 0.0;           // frames / their total time
    double median = 0.0;         // 1 / the median frame length
    double slowestSecond = 0.0;  // the fewest frames that fell into one whole second
};

// The first `warmUp` frames are left out: they load the scene and build the software
// renderer's shaders, which says nothing about how fast the game then runs.
FrameRateSummary SummariseFrameRate(const std::vector<float>& frameSeconds, long warmUp);
// "fps mean 41.2 median 42.0 slowest-second 35 frames 1440"
std::string FrameRateLine(const FrameRateSummary& summary);

}  // namespace PaperRoute
