#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The shared random generator. Its primitive is a uniform float in a closed range:
// both ends can come out.
class Random {
public:
    explicit Random(std::uint32_t seed = std::random_device{}()) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    float Range(float min, float max) {
        // 2^24 + 1 evenly spaced values including 0 and 1: floats carry 24 bits.
        constexpr std::uint32_t kSteps = 1u << 24;
        const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
        return min + (max - min) * t;
    }
    float Value() { return Range(0, 1); }

private:
    // A whole number in [0, bound), bound > 0, by multiplying and rejecting the few values
    // that would favour some results (Lemire's method). Written out, not taken from
    // std::uniform_int_distribution: each C++ library maps the generator onto a range in
    // its own way, and a seeded run must play the same with the desktop's library and the
    // browser's. This is the mapping GCC's library uses, so seeds keep their runs.
    std::uint32_t Below(std::uint32_t bound) {
        std::uint64_t product = std::uint64_t{engine_()} * bound;
        auto low = static_cast<std::uint32_t>(product);
        if (low < bound) {
            const std::uint32_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                product = std::uint64_t{engine_()} * bound;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    std::mt19937 engine_;
};

}  // namespace Engine
