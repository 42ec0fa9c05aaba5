#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"
#include "engine/render/detail/VertexLayout.h"

#include <vector>

namespace Engine {

Mesh::Mesh(const MeshData& data)
    : vao_(RenderDetail::MakeVertexArray()),
      vertices_(RenderDetail::MakeBuffer()),
      indices_(RenderDetail::MakeBuffer()),
      bounds_(data.bounds),
      indexCount_(static_cast<int>(data.indices.size())) {
    if (bounds_.IsEmpty())
        for (const auto& p : data.positions) bounds_.Encapsulate(p);
    std::vector<RenderDetail::MeshVertex> vertices(data.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {data.positions[i], data.normals[i], data.uvs[i], data.colors[i]};

    glBindVertexArray(vao_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderDetail::MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    RenderDetail::SetMeshVertexAttributes();
    glBindVertexArray(0);
}

std::shared_ptr<Mesh> Mesh::Placeholder() {
    MeshData box = Primitives::Box();
    box.SetColor({1, 0, 1, 1});
    auto mesh = std::make_shared<Mesh>(box);
    mesh->placeholder_ = true;
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Create(const MeshData& data, const std::string& name) {
    if (auto problem = data.Validate(); !problem.empty()) {
        Log::Error("Cannot use " + name + ": " + problem + "; showing the placeholder mesh");
        return Placeholder();
    }
    return std::make_shared<Mesh>(data);
}

}  // namespace Engine
