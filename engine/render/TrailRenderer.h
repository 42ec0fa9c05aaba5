#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/Frame.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine {

// A fading ribbon behind a moving object (a thrown paper, a spark): it records the
// object's world position every frame for `time` seconds of game time and is drawn as one
// camera-facing strip tapering from the newest point (`startWidth`, `startColor`) to the
// oldest (`endWidth`, `endColor`). Disabling it, or its object, drops the ribbon, so a
// re-enabled trail starts afresh instead of drawing a streak across the gap.
class TrailRenderer : public Component {
public:
    float time = 0.3f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.05f;  // a point closer than this to the last one only ages
    bool emitting = true;

    static void Describe(TypeBuilder& type);

    struct Point {
        glm::vec3 position;
        float age;
    };
    // Oldest first.
    const std::vector<Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }

    // Ages the points by `deltaTime`, drops those older than `time` and records the
    // object's position when emitting. OnLateUpdate calls it with the scaled delta.
    void Simulate(float deltaTime);
    // 0 at the object, 1 at the tail.
    glm::vec4 ColorAt(float ageShare) const;
    float WidthAt(float ageShare) const;
    // Appends the ribbon's points, newest first, with their width and colour.
    void AppendRibbon(std::vector<RibbonPoint>& ribbons) const;

protected:
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    std::vector<Point> points_;
};

}  // namespace Engine
