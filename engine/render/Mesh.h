#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/MeshData.h"
#include "engine/render/detail/GlObject.h"

#include <memory>
#include <string>

namespace Engine {

// A mesh uploaded to the GPU. Needs a current graphics context to create and destroy.
class Mesh {
public:
    // Data that cannot be drawn logs one error line (with the name) and gives the magenta
    // placeholder box, so a broken asset shows up on screen instead of stopping the game.
    static std::shared_ptr<Mesh> Create(const MeshData& data, const std::string& name = "mesh");
    static std::shared_ptr<Mesh> Placeholder();

    const Bounds& LocalBounds() const { return bounds_; }
    // The cheaper build of the same shape for far away; this mesh itself when it has none.
    const Mesh& FarMesh() const { return far_ ? *far_ : *this; }
    void SetFarMesh(std::shared_ptr<const Mesh> far) { far_ = std::move(far); }
    int IndexCount() const { return indexCount_; }
    bool IsPlaceholder() const { return placeholder_; }
    unsigned VertexArray() const { return vao_.Id(); }

    // Use Create; public only for make_shared.
    explicit Mesh(const MeshData& valid);

private:
    RenderDetail::GlVertexArray vao_;
    RenderDetail::GlBuffer vertices_;
    RenderDetail::GlBuffer indices_;
    Bounds bounds_;
    std::shared_ptr<const Mesh> far_;
    int indexCount_ = 0;
    bool placeholder_ = false;
};

}  // namespace Engine
