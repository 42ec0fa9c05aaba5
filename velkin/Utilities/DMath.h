#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velkin::Utilities {

// Random draws, rounding and tolerance comparisons. Every draw goes through the engine's
// shared generator; nothing here seeds it. Rounding sends halves to the even neighbour.
class DMath {
public:
    static float Random(float min, float max);
    static float RandomByAmplitude(float amplitude) { return Random(-amplitude, amplitude); }
    // The float draw rounded: both ends possible, each half as often as an inner value.
    static int Random(int min, int max);
    static int RandomSign() { return Random(0.0f, 1.0f) > 0.5f ? 1 : -1; }
    static glm::vec3 RandomPointInsideBox(const glm::vec3& a, const glm::vec3& b);
    static glm::vec3 RandomPointInsideBox(float x, float y, float z, bool includeNegative = true);
    static glm::vec3 RandomPointInsideBox(float a, bool includeNegative = true) {
        return RandomPointInsideBox(a, a, a, includeNegative);
    }
    static glm::vec3 RandomPointInsideBox2D(float a, bool includeNegative = true) {
        return RandomPointInsideBox(a, a, 0, includeNegative);
    }
    static float RandomFloat(const glm::vec2& range) { return Random(range.x, range.y); }
    // Components are truncated toward zero before the draw.
    static int RandomInt(const glm::vec2& range) { return Random(static_cast<int>(range.x), static_cast<int>(range.y)); }

    static int Round(float value);
    static bool Almost(float a, float b, float tolerance = 0.01f);
    static bool AlmostZero(float a, float tolerance = 0.01f) { return Almost(a, 0, tolerance); }
    static bool Almost(const glm::vec3& a, const glm::vec3& b, float threshold = 0.01f);
    static glm::vec3 Multiply(const glm::vec3& a, const glm::vec3& b) { return a * b; }
};

}  // namespace Velkin::Utilities
