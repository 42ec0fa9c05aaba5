#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Frame.h"

#include <glm/glm.hpp>

#include <array>
#include <span>

namespace Engine {

// The six planes of a view-projection, normals pointing inwards.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane: may keep a few boxes near the
    // frustum's corners, never drops one that shows.
    bool Intersects(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_;
    std::array<glm::vec3, 6> absNormals_;  // |n| per plane: how far a box's half size reaches along it
};

// Sets each item's `visible` flag (an item with no mesh or material is never visible) and
// returns how many are visible.
std::size_t CullItems(std::span<DrawItem> items, const glm::mat4& viewProjection);

}  // namespace Engine
