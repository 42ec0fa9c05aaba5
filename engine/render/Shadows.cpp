#include "engine/render/Shadows.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

// How far behind the view slice (towards the sun) casters are still caught.
constexpr float kCasterReach = 40.0f;

}  // namespace

ShadowView FitShadowView(const Camera& camera, glm::vec3 sunDirection, float distance, int resolution) {
    const glm::mat4 inverse = glm::inverse(camera.ViewProjection());
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 ndc(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f);
        const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
        const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
        corners[i] = glm::vec3(nearPoint) / nearPoint.w;
        corners[i + 4] = glm::vec3(farPoint) / farPoint.w;
    }
    // Depth grows linearly along each corner ray, so the slice's far corner is a plain mix.
    const glm::vec3 eye = camera.Position(), forward = camera.Forward();
    for (int i = 0; i < 4; ++i) {
        const float nearDepth = glm::dot(corners[i] - eye, forward);
        const float farDepth = glm::dot(corners[i + 4] - eye, forward);
        if (farDepth > distance && farDepth > nearDepth)
            corners[i + 4] = glm::mix(corners[i], corners[i + 4], (distance - nearDepth) / (farDepth - nearDepth));
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c / 8.0f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
    radius = std::ceil(radius);  // a steady size: the box only changes in whole units

    const glm::vec3 direction = glm::normalize(sunDirection);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::mat4 rotation = glm::lookAt(glm::vec3(0.0f), direction, up);
    const float texel = 2.0f * radius / static_cast<float>(std::max(1, resolution));
    glm::vec3 lightCentre = glm::vec3(rotation * glm::vec4(centre, 1.0f));
    lightCentre.x = std::floor(lightCentre.x / texel) * texel;
    lightCentre.y = std::floor(lightCentre.y / texel) * texel;
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), -lightCentre) * rotation;
    // The light looks down its -z: what lies towards the sun has positive depth.
    const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, -(radius + kCasterReach), radius);
    return {projection * view, texel};
}

}  // namespace Engine
