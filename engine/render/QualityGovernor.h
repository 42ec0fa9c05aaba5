#pragma once

#include <vector>

namespace Engine {

// How much the renderer spends on a frame beyond drawing it.
struct RenderQuality {
    bool antiAliasing = true;  // the 3D pass multisampled (where the driver can)
    bool shadows = true;       // the sun's shadow map (the scene's own setting still rules)
    bool operator==(const RenderQuality&) const = default;
};

// Chooses the quality from the measured frame times, for devices nobody measured before
// (the browser's): it starts at the full quality, and when the median frame of a window
// of frames is slower than the budget it steps down one level (anti-aliasing goes first,
// then shadows). A level is never below "neither": the frame is always drawn. When a
// window at a lower level is well within the budget it tries one level up again, and a
// level it had to leave twice is not tried again.
class QualityGovernor {
public:
    static constexpr int kFramesPerWindow = 60;
    // Frames before the first window: loading and shader building are not the game's pace.
    static constexpr int kWarmUpFrames = 30;

    explicit QualityGovernor(float budgetSeconds = 1.0f / 30.0f) : budget_(budgetSeconds) {}

    // One frame's length; true when the quality changed with it.
    bool Observe(float frameSeconds);
    RenderQuality Quality() const;
    int Level() const { return level_; }  // 2 full, 1 without anti-aliasing, 0 without shadows either

private:
    float budget_;
    int level_ = 2;
    int seen_ = 0;
    std::vector<float> window_;
    int dropsFrom_[3] = {0, 0, 0};  // times each level was left for being too slow
};

}  // namespace Engine
