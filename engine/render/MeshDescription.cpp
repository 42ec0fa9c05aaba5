#include "engine/render/MeshDescription.h"

#include "engine/core/FieldCodec.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {

void MeshPart::Describe(StructFields<MeshPart>& fields) {
    fields.Field("shape", &MeshPart::shape)
        .Field("size", &MeshPart::size)
        .Field("radius", &MeshPart::radius)
        .Field("height", &MeshPart::height)
        .Field("segments", &MeshPart::segments)
        .Field("position", &MeshPart::position)
        .Field("rotation", &MeshPart::rotation)
        .Field("scale", &MeshPart::scale)
        .Field("color", &MeshPart::color)
        .Field("material", &MeshPart::material);
}

MeshData BuildPrimitive(const MeshPart& part, MeshDetail detail) {
    const int written = std::max(3, part.segments);
    const bool far = detail == MeshDetail::Far;
    const int segments = far ? std::min(written, std::max(8, written / 2)) : written;
    const int rings = std::max(2, segments * 2 / 3);
    switch (part.shape) {
        case PrimitiveShape::Box: return Primitives::Box(part.size);
        case PrimitiveShape::Sphere: return Primitives::Sphere(part.radius, segments, rings);
        case PrimitiveShape::Capsule: return Primitives::Capsule(part.radius, part.height, segments, rings);
        case PrimitiveShape::Cylinder: return Primitives::Cylinder(part.radius, part.height, segments);
        case PrimitiveShape::Cone: return Primitives::Cone(part.radius, part.height, segments);
        case PrimitiveShape::Plane: return Primitives::Plane({part.size.x, part.size.z});
        case PrimitiveShape::Quad: return Primitives::Quad({part.size.x, part.size.y});
        case PrimitiveShape::RoundedBox:
            return Primitives::RoundedBox(part.size, part.radius, far ? 1 : std::max(1, segments / 8));
    }
    return Primitives::Box(part.size);
}

std::vector<MeshData> BuildSlotMeshes(std::span<const MeshPart> parts, MeshDetail detail) {
    std::vector<MeshBuilder> builders;
    for (const MeshPart& part : parts) {
        const auto slot = static_cast<std::size_t>(std::max(0, part.material));
        if (builders.size() <= slot) builders.resize(slot + 1);
        const glm::mat4 transform = glm::translate(glm::mat4(1.0f), part.position) * glm::mat4_cast(part.rotation) *
                                    glm::scale(glm::mat4(1.0f), part.scale);
        builders[slot].Add(BuildPrimitive(part, detail), transform, part.color.ToVec4());
    }
    std::vector<MeshData> meshes;
    meshes.reserve(builders.size());
    for (MeshBuilder& builder : builders) meshes.push_back(std::move(builder).Build());
    return meshes;
}

std::string MeshKey(std::span<const MeshPart> parts) {
    Json list = Json::array();
    // Order counts: the same parts listed differently give another key.
    for (const MeshPart& part : parts) list.push_back(FieldCodec<MeshPart>::Save(part));
    return list.dump();
}

}  // namespace Engine
