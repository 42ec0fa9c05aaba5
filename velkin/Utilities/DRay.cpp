/*
 * Casts rays through the physics service and records each as a debug line. Single and fan queries
 * alike end in GetHit; the fan functions turn the direction with FanDirection, cast the rays one
 * after another and gather either the hits or the mean of their angles. A fan therefore adds one
 * debug line, and can request one pause, per ray.
 */
#include "velkin/Utilities/DRay.h"

#include <glm/geometric.hpp>

#include "engine/core/Color.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsService.h"
#include "velkin/Utilities/DebuggerPause.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin::Utilities {

namespace {
constexpr Engine::Color kHitColor{0, 1, 0, 1};
constexpr Engine::Color kMissColor{1, 0, 0, 1};

// Dividing a zero vector by its length would give NaN components, so it is returned as zero and
// the debug line shrinks to a point.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : glm::vec3(0);
}
}  // namespace

std::optional<Engine::RaycastHit> DRay::GetHit(const Engine::Transform& transform, const glm::vec3& direction,
                                               float length, Engine::LayerMask layerMask) {
    Engine::PhysicsService& physics = Engine::Runtime::Current().GetService<Engine::PhysicsService>();
    const glm::vec3 origin = transform.Position();
    std::optional<Engine::RaycastHit> hit = physics.Raycast(origin, direction, length, layerMask);
    // Only the debug line uses the unit direction. With direction (0, 0, 2) and a hit at distance
    // 3, it ends 3 units away, not 6.
    const glm::vec3 unit = UnitOrZero(direction);
    if (hit)
        physics.Debug().Add(origin, origin + unit * hit->distance, kHitColor);
    else
        physics.Debug().Add(origin, origin + unit * length, kMissColor);
    if (const Utils::CoreSettings* core = Utils::CoreSettings::Instance(); core && core->raycastDebugPauseEnabled)
        DebuggerPause::Request();
    return hit;
}

glm::vec3 DRay::FanDirection(const glm::vec3& normal, int index, int raysCount) {
    // With 10 rays, index 3 gives 108 degrees. The callers' loops do not run for a count of zero,
    // so the division never sees one.
    const float degrees = 360.0f / static_cast<float>(raysCount) * static_cast<float>(index);
    return Engine::Transform::EulerToQuat({0, degrees, 0}) * normal;
}

std::vector<Engine::RaycastHit> DRay::GetHitAngular(const Engine::Transform& transform, const glm::vec3& normal,
                                                    float length, Engine::LayerMask layerMask, int raysCount) {
    std::vector<Engine::RaycastHit> hits;
    for (int i = 0; i < raysCount; ++i)
        if (auto hit = GetHit(transform, FanDirection(normal, i, raysCount), length, layerMask)) hits.push_back(*hit);
    return hits;
}

std::optional<float> DRay::GetAverageHitAngle(const Engine::Transform& transform, const glm::vec3& normal, float length,
                                              Engine::LayerMask layerMask, int raysCount) {
    float sum = 0;
    int count = 0;
    for (int i = 0; i < raysCount; ++i)
        if (IsHit(transform, FanDirection(normal, i, raysCount), length, layerMask)) {
            // This must remain the same formula as in FanDirection, or the mean would not describe
            // the rays cast.
            sum += 360.0f / static_cast<float>(raysCount) * static_cast<float>(i);
            ++count;
        }
    if (count == 0) return std::nullopt;
    return sum / static_cast<float>(count);
}

}  // namespace Velkin::Utilities
