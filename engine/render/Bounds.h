#pragma once

#include <glm/glm.hpp>

namespace Engine {

// Axis-aligned box. An empty box (min > max) grows to the first point added.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    static Bounds FromCenterSize(glm::vec3 center, glm::vec3 size) { return {center - size * 0.5f, center + size * 0.5f}; }

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    void Encapsulate(glm::vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        if (other.IsEmpty()) return;
        Encapsulate(other.min);
        Encapsulate(other.max);
    }
    // The box around this box after the transform (loose for rotations, never too small).
    Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace Engine
