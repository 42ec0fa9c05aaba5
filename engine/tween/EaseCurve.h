#pragma once

#include <span>
#include <vector>

namespace Engine {

// One point of an ease curve: at `time` the curve is `value`; the tangents are the
// slopes on the way in and out (cubic Hermite between neighbours).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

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
