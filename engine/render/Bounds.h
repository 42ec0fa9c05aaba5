#pragma once

#include "engine/render/detail/Float4.h"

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
    // Inline and in vector registers: culling runs it for every item of every frame.
    Bounds Transformed(const glm::mat4& matrix) const {
        if (IsEmpty()) return *this;
        using namespace RenderDetail;
        // Centre/extent form: the new half-size is |M| applied to the old one, which avoids
        // transforming all eight corners. The centre sums in the order glm's M * v does.
        const glm::vec3 c = Center(), h = Size() * 0.5f;
        const Float4 m0 = Load4(&matrix[0][0]), m1 = Load4(&matrix[1][0]), m2 = Load4(&matrix[2][0]),
                     m3 = Load4(&matrix[3][0]);
        const Float4 center = (m0 * c.x + m1 * c.y) + (m2 * c.z + m3);
        const Float4 extent = (Abs(m0) * h.x + Abs(m1) * h.y) + Abs(m2) * h.z;
        const Float4 low = center - extent, high = center + extent;
        return {{low[0], low[1], low[2]}, {high[0], high[1], high[2]}};
    }
};

}  // namespace Engine
