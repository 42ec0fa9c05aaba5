#include "engine/render/QualityGovernor.h"

#include <algorithm>

namespace Engine {
namespace {

// A window this far within the budget may afford the level above.
constexpr float kRoomToGrow = 0.5f;
// A level left this many times for being too slow is not tried again.
constexpr int kDropsBeforeGivingUp = 2;

}  // namespace

bool QualityGovernor::Observe(float frameSeconds) {
    if (++seen_ <= kWarmUpFrames) return false;
    window_.push_back(frameSeconds);
    if (static_cast<int>(window_.size()) < kFramesPerWindow) return false;
    const auto middle = window_.begin() + static_cast<long>(window_.size() / 2);
    std::nth_element(window_.begin(), middle, window_.end());
    const float median = *middle;
    window_.clear();
    if (median > budget_ && level_ > 0) {
        ++dropsFrom_[level_];
        --level_;
        return true;
    }
    if (median < budget_ * kRoomToGrow && level_ < 2 && dropsFrom_[level_ + 1] < kDropsBeforeGivingUp) {
        ++level_;
        return true;
    }
    return false;
}

RenderQuality QualityGovernor::Quality() const { return RenderQuality{.antiAliasing = level_ >= 2, .shadows = level_ >= 1}; }

}  // namespace Engine
