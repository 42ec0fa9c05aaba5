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
        std::uniform_int_distribution<std::uint32_t> step(0, kSteps);
        const float t = static_cast<float>(step(engine_)) / static_cast<float>(kSteps);
        return min + (max - min) * t;
    }
    float Value() { return Range(0, 1); }

private:
    std::mt19937 engine_;
};

}  // namespace Engine
