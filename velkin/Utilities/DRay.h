#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace Velkin::Utilities {

// Ray casts from a transform's world position. Every ray leaves a debug line (green up to
// the hit, red along its whole length on a miss) and, with
// CoreSettings.raycastDebugPauseEnabled, asks the development host to pause, so a designer
// can stop on the frame a sensor fires.
class DRay {
public:
    static std::optional<Engine::RaycastHit> GetHit(const Engine::Transform& transform, const glm::vec3& direction,
                                                    float length, Engine::LayerMask layerMask);
    static std::optional<Engine::RaycastHit> GetForwardHit(const Engine::Transform& transform, float length,
                                                           Engine::LayerMask layerMask) {
        return GetHit(transform, transform.Forward(), length, layerMask);
    }
    static bool IsHit(const Engine::Transform& transform, const glm::vec3& direction, float length,
                      Engine::LayerMask layerMask) {
        return GetHit(transform, direction, length, layerMask).has_value();
    }
    static bool IsForwardHit(const Engine::Transform& transform, float length, Engine::LayerMask layerMask) {
        return GetForwardHit(transform, length, layerMask).has_value();
    }

    // A fan of `raysCount` rays: ray i is `normal` turned about the world vertical by
    // 360 / raysCount * i degrees. Only the rays that hit, in ray order.
    static std::vector<Engine::RaycastHit> GetHitAngular(const Engine::Transform& transform, const glm::vec3& normal,
                                                         float length, Engine::LayerMask layerMask, int raysCount = 10);
    // The plain (not circular) mean of the angles of the fan rays that hit: hits at 0 and
    // 324 degrees average to 162. Empty when none hits.
    static std::optional<float> GetAverageHitAngle(const Engine::Transform& transform, const glm::vec3& normal,
                                                   float length, Engine::LayerMask layerMask, int raysCount = 10);
    static bool IsHitAngular(const Engine::Transform& transform, const glm::vec3& normal, float length,
                             Engine::LayerMask layerMask, int raysCount = 10) {
        return !GetHitAngular(transform, normal, length, layerMask, raysCount).empty();
    }

private:
    static glm::vec3 FanDirection(const glm::vec3& normal, int index, int raysCount);
};

}  // namespace Velkin::Utilities
