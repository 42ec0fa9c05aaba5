/*
 * Draws random values from the current runtime's generator, and rounds and compares numbers. The
 * integer and box draws are built on the float draw, so they all advance the same sequence.
 */
#include "velkin/Utilities/DMath.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/ContentNumbers.h"
#include "engine/core/Runtime.h"

namespace Velkin::Utilities {

float DMath::Random(float min, float max) { return Engine::Runtime::Current().GetRandom().Range(min, max); }

int DMath::Random(int min, int max) {
    return Round(Random(static_cast<float>(min), static_cast<float>(max)));
}

glm::vec3 DMath::RandomPointInsideBox(const glm::vec3& a, const glm::vec3& b) {
    // The draws are made in the order x, y, z; changing it would give different points for the
    // same generator state.
    const float x = Random(a.x, b.x);
    const float y = Random(a.y, b.y);
    const float z = Random(a.z, b.z);
    return {x, y, z};
}

glm::vec3 DMath::RandomPointInsideBox(float x, float y, float z, bool includeNegative) {
    const float px = Random(includeNegative ? -x : 0.0f, x);
    const float py = Random(includeNegative ? -y : 0.0f, y);
    const float pz = Random(includeNegative ? -z : 0.0f, z);
    return {px, py, pz};
}

int DMath::Round(float value) { return Engine::ContentInt(std::nearbyint(value), "DMath.Round"); }

// The comparison is strict: a difference equal to the tolerance fails, and a tolerance of 0
// matches nothing.
bool DMath::Almost(float a, float b, float tolerance) { return std::abs(a - b) < tolerance; }

bool DMath::Almost(const glm::vec3& a, const glm::vec3& b, float threshold) { return glm::length(a - b) < threshold; }

}  // namespace Velkin::Utilities
