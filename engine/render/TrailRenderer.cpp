/*
 * Keeps a list of aged positions, oldest first, with the head at the back. Each late update runs
 * Simulate, which ages, drops and records points; AppendRibbon later turns them into strip points
 * without changing them.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TrailRenderer::Describe(TypeBuilder& type) {
    type.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::OnDisabled() { points_.clear(); }

void TrailRenderer::OnLateUpdate() { Simulate(Runtime::Current().GetTime().DeltaTime()); }

void TrailRenderer::Simulate(float deltaTime) {
    // A negative delta counts as zero, so points never grow younger.
    const float step = std::max(0.0f, deltaTime);
    for (Point& point : points_) point.age += step;
    // Runs before the emitting check, so a trail that stops emitting still fades out.
    std::erase_if(points_, [&](const Point& p) { return p.age > time; });
    if (!emitting || time <= 0.0f) return;
    const glm::vec3 here = GetTransform().Position();
    // The head always sits on the object; it is kept as a new point only once it has
    // moved far enough, so a resting trail does not pile up points.
    if (points_.size() >= 2 && glm::distance(points_[points_.size() - 2].position, here) < minVertexDistance) {
        // The distance is measured from the point before the head. With a minimum of 0.05, a head
        // 0.03 away is moved along; once the object is 0.06 away, the head stays where it was and
        // a new one is added.
        points_.back().position = here;
        points_.back().age = 0.0f;
        return;
    }
    points_.push_back({here, 0.0f});
}

glm::vec4 TrailRenderer::ColorAt(float ageShare) const {
    return Color::Lerp(startColor, endColor, std::clamp(ageShare, 0.0f, 1.0f)).ToVec4();
}

float TrailRenderer::WidthAt(float ageShare) const {
    const float t = std::clamp(ageShare, 0.0f, 1.0f);
    return startWidth + (endWidth - startWidth) * t;
}

void TrailRenderer::AppendRibbon(std::vector<RibbonPoint>& ribbons) const {
    // A strip needs two points, and the time check guards the division below.
    if (points_.size() < 2 || time <= 0.0f) return;
    bool start = true;
    for (std::size_t i = points_.size(); i-- > 0;) {
        const float share = points_[i].age / time;
        // The start flag is set on the newest point only, which separates this strip from others
        // in the same list.
        ribbons.push_back({points_[i].position, WidthAt(share), ColorAt(share), start});
        start = false;
    }
}

}  // namespace Engine
