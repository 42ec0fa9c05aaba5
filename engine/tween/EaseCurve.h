#pragma once

#include <span>
#include <vector>

// Keyframe comes from the engine's animation curve, so a curve authored in content can
// ease a tween directly (and both headers can meet in one file).
#include "engine/core/AnimationCurve.h"

namespace Engine {

// A hand-drawn ease: keyframes sorted by time. Before the first key it holds the first
// value, after the last the last value; with no key it is the straight line t.
class EaseCurve {
public:
    EaseCurve() = default;
    explicit EaseCurve(std::span<const Keyframe> keys);

    // Replaces the keys, reusing the storage (no allocation when it fits).
    void Assign(std::span<const Keyframe> keys);
    void Clear() { keys_.clear(); }
    bool Empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& Keys() const { return keys_; }

    float Evaluate(float t) const;

    // A curve through (0, 0) and (1, 1) with slope 1 at both ends: the straight line.
    static EaseCurve Linear();

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
