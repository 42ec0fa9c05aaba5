#include "engine/render/TrailRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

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
    const float step = std::max(0.0f, deltaTime);
    for (Point& point : points_) point.age += step;
    std::erase_if(points_, [&](const Point& p) { return p.age > time; });
    if (!emitting || time <= 0.0f) return;
    const glm::vec3 here = GetTransform().Position();
    // The head always sits on the object; it is kept as a new point only once it has
    // moved far enough, so a resting trail does not pile up points.
    if (points_.size() >= 2 && glm::distance(points_[points_.size() - 2].position, here) < minVertexDistance) {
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

void TrailRenderer::AppendSprites(std::vector<Sprite>& sprites) const {
    if (points_.size() < 2 || time <= 0.0f) return;
    for (std::size_t i = points_.size() - 1; i > 0; --i) {
        const Point& head = points_[i];
        const Point& tail = points_[i - 1];
        const float length = glm::distance(head.position, tail.position);
        const float narrowest = std::max(1e-3f, 0.5f * std::min(WidthAt(head.age / time), WidthAt(tail.age / time)));
        // Enough quads that neighbours overlap; capped so a teleporting object cannot
        // flood the frame with one long streak.
        const int steps = std::clamp(static_cast<int>(std::ceil(length / narrowest)), 1, 64);
        for (int s = 0; s < steps; ++s) {
            const float f = static_cast<float>(s) / static_cast<float>(steps);
            const float share = (head.age + (tail.age - head.age) * f) / time;
            const float width = WidthAt(share);
            if (width <= 0.0f) continue;
            sprites.push_back(Sprite{glm::mix(head.position, tail.position, f), glm::vec2(width), ColorAt(share), 0.0f,
                                     nullptr});
        }
    }
}

}  // namespace Engine
