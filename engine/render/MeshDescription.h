#pragma once

#include "engine/core/Color.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/MeshData.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <string>
#include <vector>

namespace Engine {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, RoundedBox };

template <>
inline constexpr std::array<std::string_view, 8> kEnumNames<PrimitiveShape> = {
    "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad", "RoundedBox"};

// One procedural primitive placed inside a mesh, as content writes it. Level designers
// build houses and props from a list of these; parts that share a material slot merge
// into one mesh.
struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 size{1.0f};  // Box, RoundedBox; Plane uses x and z, Quad x and y
    float radius = 0.5f;   // Sphere, Capsule, Cylinder, Cone; RoundedBox: its edges' rounding
    float height = 1.0f;   // Capsule (whole length), Cylinder, Cone
    int segments = 24;     // round shapes, around the y axis
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    Color color = Color::White();
    int material = 0;  // slot in the renderer's materials list

    static void Describe(StructFields<MeshPart>& fields);
};

// How finely round shapes are built. `Far` is for a mesh seen from afar: one bevel step
// instead of several, and half the segments (at least 8) round a curve, so a house keeps
// its outline at a fifth of its triangles.
enum class MeshDetail { Full, Far };

MeshData BuildPrimitive(const MeshPart& part, MeshDetail detail = MeshDetail::Full);

// One mesh per material slot, index = slot, up to the highest slot used; slots no part
// uses stay empty. Negative slots count as slot 0.
std::vector<MeshData> BuildSlotMeshes(std::span<const MeshPart> parts, MeshDetail detail = MeshDetail::Full);

// Equal for descriptions that build the same geometry: the key GPU meshes are shared by.
std::string MeshKey(std::span<const MeshPart> parts);

}  // namespace Engine
