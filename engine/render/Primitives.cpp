#include "engine/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::Primitives {
namespace {

constexpr float kTau = glm::two_pi<float>();

std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(glm::normalize(normal));
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Two triangles a-b-c, a-c-d; the corners must be counter-clockwise seen from the front.
void AddQuadIndices(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

void AddFace(MeshData& mesh, glm::vec3 center, glm::vec3 right, glm::vec3 up) {
    const glm::vec3 normal = glm::normalize(glm::cross(right, up));
    const auto a = AddVertex(mesh, center - right - up, normal, {0, 0});
    const auto b = AddVertex(mesh, center + right - up, normal, {1, 0});
    const auto c = AddVertex(mesh, center + right + up, normal, {1, 1});
    const auto d = AddVertex(mesh, center - right + up, normal, {0, 1});
    AddQuadIndices(mesh, a, b, c, d);
}

// Grid of (rings + 1) x (segments + 1) vertices, the seam duplicated so uvs wrap cleanly.
// ringPoint(ring) gives the radius, height and normal (in the radial plane) of a ring.
template <typename RingPoint>
void AddLathe(MeshData& mesh, int segments, int rings, RingPoint ringPoint) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int ring = 0; ring <= rings; ++ring) {
        auto [radius, y, normalRadial, normalY] = ringPoint(ring);
        // sin(pi) is not quite 0: snap so the pole collapses to a point, not a sliver ring.
        if (std::abs(radius) < 1e-6f) radius = 0.0f;
        for (int segment = 0; segment <= segments; ++segment) {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            const float angle = u * kTau;
            const glm::vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
            const glm::vec3 normal = dir * normalRadial + glm::vec3(0, normalY, 0);
            AddVertex(mesh, dir * radius + glm::vec3(0, y, 0), normal,
                      {u, 1.0f - static_cast<float>(ring) / static_cast<float>(rings)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const auto top = first + static_cast<std::uint32_t>(ring) * stride + static_cast<std::uint32_t>(segment);
            const auto bottom = top + stride;
            // Rings go from top to bottom and segments counter-clockwise seen from above.
            AddQuadIndices(mesh, top, bottom, bottom + 1, top + 1);
        }
    }
}

void AddCap(MeshData& mesh, float radius, float y, bool facingUp, int segments) {
    const glm::vec3 normal(0, facingUp ? 1.0f : -1.0f, 0);
    const auto center = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    for (int segment = 0; segment <= segments; ++segment) {
        const float angle = static_cast<float>(segment) / static_cast<float>(segments) * kTau;
        const float s = std::sin(angle), c = std::cos(angle);
        AddVertex(mesh, {s * radius, y, c * radius}, normal, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (int segment = 0; segment < segments; ++segment) {
        const auto a = center + 1 + static_cast<std::uint32_t>(segment);
        if (facingUp)
            mesh.indices.insert(mesh.indices.end(), {center, a, a + 1});
        else
            mesh.indices.insert(mesh.indices.end(), {center, a + 1, a});
    }
}

MeshData Finish(MeshData mesh) {
    mesh.SetColor(glm::vec4(1.0f));
    mesh.RecomputeBounds();
    return mesh;
}

struct RingSample {
    float radius, y, normalRadial, normalY;
};

}  // namespace

MeshData RoundedBox(glm::vec3 size, float radius, int bevelSteps) {
    const glm::vec3 h = glm::max(size * 0.5f, glm::vec3(1e-4f));
    const float r = std::clamp(radius, 0.0f, 0.999f * std::min({h.x, h.y, h.z}));
    const int steps = std::max(1, bevelSteps);
    // Grid lines along each axis of a face: both bevels in `steps` quarter-circle steps,
    // nothing between them (the flat middle is one quad).
    const auto lines = [&](float half) {
        std::vector<float> at;
        for (int k = steps; k >= 0; --k) at.push_back(-(half - r) - r * std::sin(glm::half_pi<float>() * k / steps));
        for (int k = 0; k <= steps; ++k) at.push_back((half - r) + r * std::sin(glm::half_pi<float>() * k / steps));
        return at;
    };
    MeshData mesh;
    // Each face: a grid over the box's face pushed onto the rounded surface, its point's
    // distance from the inner box (shrunk by r) becoming exactly r.
    const auto face = [&](int axis, float sign) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::vector<float> us = lines(h[u]), vs = lines(h[v]);
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (std::size_t j = 0; j < vs.size(); ++j)
            for (std::size_t i = 0; i < us.size(); ++i) {
                glm::vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[u] = us[i];
                p[v] = vs[j];
                const glm::vec3 inner = glm::clamp(p, -(h - r), h - r);
                glm::vec3 normal = p - inner;
                const float length = glm::length(normal);
                normal = length > 1e-7f ? normal / length : glm::vec3(0.0f);
                if (length <= 1e-7f) normal[axis] = sign;
                AddVertex(mesh, inner + normal * r, normal,
                          {static_cast<float>(i) / static_cast<float>(us.size() - 1),
                           static_cast<float>(j) / static_cast<float>(vs.size() - 1)});
            }
        const auto stride = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (std::uint32_t i = 0; i + 1 < stride; ++i) {
                const std::uint32_t a = first + j * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
                // u x v points along +axis: counter-clockwise from outside on the + face.
                if (sign > 0)
                    AddQuadIndices(mesh, a, b, c, d);
                else
                    AddQuadIndices(mesh, a, d, c, b);
            }
    };
    for (int axis = 0; axis < 3; ++axis) {
        face(axis, 1.0f);
        face(axis, -1.0f);
    }
    return Finish(std::move(mesh));
}

MeshData Box(glm::vec3 size) {
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    AddFace(mesh, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});    // +z
    AddFace(mesh, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0});  // -z
    AddFace(mesh, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});   // +x
    AddFace(mesh, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});   // -x
    AddFace(mesh, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});   // +y
    AddFace(mesh, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});   // -y
    return Finish(std::move(mesh));
}

MeshData Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData mesh;
    AddLathe(mesh, segments, rings, [&](int ring) {
        const float phi = static_cast<float>(ring) / static_cast<float>(rings) * glm::pi<float>();
        return RingSample{std::sin(phi) * radius, std::cos(phi) * radius, std::sin(phi), std::cos(phi)};
    });
    return Finish(std::move(mesh));
}

MeshData Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    const int half = std::max(rings / 2, 1);
    const float offset = std::max(height * 0.5f - radius, 0.0f);
    MeshData mesh;
    // One extra ring: the equator appears once per hemisphere, and the band between the
    // two copies is the straight part.
    AddLathe(mesh, segments, 2 * half + 1, [&](int ring) {
        const bool upper = ring <= half;
        const int step = upper ? ring : ring - 1;
        const float phi = static_cast<float>(step) / static_cast<float>(2 * half) * glm::pi<float>();
        const float y = std::cos(phi) * radius + (upper ? offset : -offset);
        return RingSample{std::sin(phi) * radius, y, std::sin(phi), std::cos(phi)};
    });
    return Finish(std::move(mesh));
}

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const float h = height * 0.5f;
    AddLathe(mesh, segments, 1, [&](int ring) { return RingSample{radius, ring == 0 ? h : -h, 1.0f, 0.0f}; });
    AddCap(mesh, radius, h, true, segments);
    AddCap(mesh, radius, -h, false, segments);
    return Finish(std::move(mesh));
}

MeshData Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const float h = height * 0.5f;
    // The side normal leans up by the slope; the tip ring has zero radius but keeps the
    // side normal of its segment so shading stays smooth around the cone.
    const float slant = std::sqrt(radius * radius + height * height);
    const float normalRadial = height / slant, normalY = radius / slant;
    AddLathe(mesh, segments, 1,
             [&](int ring) { return RingSample{ring == 0 ? 0.0f : radius, ring == 0 ? h : -h, normalRadial, normalY}; });
    AddCap(mesh, radius, -h, false, segments);
    return Finish(std::move(mesh));
}

MeshData Plane(glm::vec2 size) {
    MeshData mesh;
    AddFace(mesh, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, 0, -size.y * 0.5f});
    return Finish(std::move(mesh));
}

MeshData Quad(glm::vec2 size) {
    MeshData mesh;
    AddFace(mesh, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
    return Finish(std::move(mesh));
}

}  // namespace Engine::Primitives
