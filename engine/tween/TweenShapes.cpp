/*
 * Turns eased progress into the offsets of punch, shake and jump tweens. Punch and jump are plain
 * formulas of t. A shake draws its random points once in BuildShakeOffsets, and ShakeOffset then
 * only interpolates between them, so the same list gives the same path each time it is sampled.
 */
#include "engine/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/core/Random.h"

namespace Engine {

glm::vec3 PunchOffset(const glm::vec3& punch, float t, int vibrato, float elasticity) {
    // Written as a negated comparison so that NaN also ends here.
    if (!(t > 0) || t >= 1) return glm::vec3(0);
    const int swings = std::max(1, vibrato);
    // Each swing is half a sine wave, and the factor 1 - t damps it. With vibrato 2 and elasticity
    // 0.5, t = 0.25 gives 1 * 0.75 = 0.75 of the punch, and t = 0.75 gives -1 * 0.5 * 0.25 =
    // -0.125 of it.
    float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * t);
    if (wave < 0) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    return punch * (wave * (1 - t));
}

namespace {

glm::vec3 RandomUnit(Random& random) {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform around it.
    const float z = random.Range(-1, 1);
    const float a = random.Range(0, 2 * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    // The cross product with a nearly parallel axis is close to zero and cannot be normalized
    // well, so a direction close to x uses the y axis instead.
    const glm::vec3 axis = std::abs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(d, axis));
}

}  // namespace

void BuildShakeOffsets(std::vector<glm::vec3>& offsets, const glm::vec3& strength, int vibrato, float randomness,
                       bool fadeOut, Random& random) {
    offsets.clear();
    const int points = std::max(1, vibrato);
    // NaN would pass through clamp unchanged, so it is replaced first. A spread of 0 makes the
    // points alternate between two opposite directions.
    const float spread = glm::radians(std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f));
    glm::vec3 direction = RandomUnit(random);
    for (int i = 0; i < points; ++i) {
        if (i > 0) {
            // Turn the opposite direction about a random axis across it.
            const glm::vec3 back = -direction;
            glm::vec3 axis = AnyPerpendicular(back);
            axis = glm::angleAxis(random.Range(0, 2 * std::numbers::pi_v<float>), back) * axis;
            direction = glm::normalize(glm::angleAxis(random.Range(-spread, spread), axis) * back);
        }
        // With 4 points the factors are 1, 0.75, 0.5 and 0.25; the zero offset added after the
        // loop completes the fade.
        const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(points) : 1;
        offsets.push_back(direction * strength * fade);
    }
    offsets.push_back(glm::vec3(0));
}

glm::vec3 ShakeOffset(std::span<const glm::vec3> offsets, float t) {
    if (offsets.empty() || !(t > 0) || t >= 1) return glm::vec3(0);
    // Each entry ends one segment of equal length. With 5 entries, t = 0.5 gives s = 2.5, which is
    // halfway from offsets[1] to offsets[2].
    const float s = t * static_cast<float>(offsets.size());
    // For t just below 1 the product can round up to the size itself; the limit keeps the index
    // inside the list.
    const auto segment = std::min(static_cast<std::size_t>(s), offsets.size() - 1);
    const float u = s - static_cast<float>(segment);
    const glm::vec3 from = segment == 0 ? glm::vec3(0) : offsets[segment - 1];
    return from + (offsets[segment] - from) * u;
}

float JumpHeight(float t, float power, int jumps) {
    if (!(t > 0) || t >= 1) return 0;
    const float s = t * static_cast<float>(std::max(1, jumps));
    const float u = s - std::floor(s);
    // The parabola 4u(1 - u) peaks at 1 in the middle of a hop. With 2 jumps, t = 0.25 gives u =
    // 0.5 and the full power, and t = 0.5 gives u = 0, a landing.
    return power * 4 * u * (1 - u);
}

}  // namespace Engine
