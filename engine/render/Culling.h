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
    bool Intersects(const Bounds& box) const {
        if (box.IsEmpty()) return false;
        using namespace RenderDetail;
        // The corner furthest along each plane normal lies |n| . halfSize beyond the centre;
        // if even it is behind a plane, the box is out. Four planes per vector and no early
        // exit: most boxes pass all six planes anyway.
        const glm::vec3 c = (box.min + box.max) * 0.5f, h = (box.max - box.min) * 0.5f;
        Mask4 outside{};
        for (const Lanes& p : lanes_)
            outside |= ((p.nx * c.x + p.ny * c.y) + p.nz * c.z) + ((p.ax * h.x + p.ay * h.y) + p.az * h.z) + p.d < 0.0f;
        return !AnyLane(outside);
    }

private:
    // Four planes by component, one per lane; the two lanes past the sixth plane have a
    // zero normal and a positive offset, which every box passes.
    struct Lanes {
        RenderDetail::Float4 nx, ny, nz, d;
        RenderDetail::Float4 ax, ay, az;  // |n|: how far a box's half size reaches along it
    };
    std::array<Lanes, 2> lanes_;
};

// Sets each item's `visible` flag and world `bounds` (an item with no mesh or material is
// never visible) and returns how many are visible.
std::size_t CullItems(std::span<DrawItem> items, const glm::mat4& viewProjection);

}  // namespace Engine
