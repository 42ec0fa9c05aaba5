#include "engine/render/Bounds.h"

#include <cmath>

namespace Engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    if (IsEmpty()) return *this;
    // Centre/extent form: the new half-size is |M| applied to the old one, which avoids
    // transforming all eight corners.
    const glm::vec3 center = glm::vec3(m * glm::vec4(Center(), 1.0f));
    const glm::vec3 half = Size() * 0.5f;
    glm::vec3 extent(0.0f);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) extent[row] += std::abs(m[column][row]) * half[column];
    return {center - extent, center + extent};
}

}  // namespace Engine
