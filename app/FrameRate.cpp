/*
 * Drops the warm-up frames, reduces the rest to a few rates and formats those as one line of text.
 */
#include "app/FrameRate.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace PaperRoute {

FrameRateSummary SummariseFrameRate(const std::vector<float>& frameSeconds, long warmUp) {
    FrameRateSummary summary;
    // Clamped at both ends: a negative warm-up skips nothing, and one longer than the run leaves
    // no frames, so every figure stays 0.
    const auto first = std::min(frameSeconds.size(), static_cast<std::size_t>(std::max(0L, warmUp)));
    std::vector<float> counted(frameSeconds.begin() + static_cast<std::ptrdiff_t>(first), frameSeconds.end());
    summary.frames = static_cast<long>(counted.size());
    if (counted.empty()) return summary;

    double total = 0.0;
    for (const float s : counted) total += s;
    if (total > 0.0) summary.mean = static_cast<double>(counted.size()) / total;

    // Whole seconds only: a part second at the end would read as a slow one.
    long inSecond = 0, fewest = std::numeric_limits<long>::max();
    double secondEnd = 1.0, clock = 0.0;
    for (const float s : counted) {
        clock += s;
        // A frame counts in the second it ends in, and a long one can close several: a first frame
        // of 2.5 s closes two, both with 0 frames.
        while (clock >= secondEnd) {
            fewest = std::min(fewest, inSecond);
            inSecond = 0;
            secondEnd += 1.0;
        }
        ++inSecond;
    }
    summary.slowestSecond = fewest == std::numeric_limits<long>::max() ? summary.mean : static_cast<double>(fewest);

    // Reorders the frames, so it must follow the per-second pass, which needs play order. An even
    // count takes the longer middle frame: 0.01 and 0.02 s give 50.
    std::nth_element(counted.begin(), counted.begin() + static_cast<std::ptrdiff_t>(counted.size() / 2), counted.end());
    const float middle = counted[counted.size() / 2];
    if (middle > 0.0f) summary.median = 1.0 / static_cast<double>(middle);
    return summary;
}

std::string FrameRateLine(const FrameRateSummary& summary) {
    char line[128];
    std::snprintf(line, sizeof line, "fps mean %.1f median %.1f slowest-second %.0f frames %ld", summary.mean,
                  summary.median, summary.slowestSecond, summary.frames);
    return line;
}

}  // namespace PaperRoute
