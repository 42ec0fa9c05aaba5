#pragma once

#include "engine/core/Service.h"

namespace Engine {

class NavMesh;
class Runtime;
class Scene;

// The navigation module: a scene's mesh is built on first use (the first agent that
// joins it, which for a loaded scene is while it goes live, or the first query), so level
// scenes that walk nobody never pay for it. It moves every scene's agents after the
// frame's updates in game time (a time scale of 0 stops them), and draws the mesh and the
// agents' paths as debug lines when asked.
class NavMeshService final : public Service {
public:
    NavMeshService();  // for the current runtime
    explicit NavMeshService(Runtime& runtime);

    NavMesh& Mesh(Scene& scene);
    // The active scene's mesh.
    NavMesh& Mesh();

    void SetDrawMesh(bool draw) { drawMesh_ = draw; }
    void SetDrawPaths(bool draw) { drawPaths_ = draw; }
    bool DrawMesh() const { return drawMesh_; }
    bool DrawPaths() const { return drawPaths_; }

    void OnUpdate() override;

private:
    void DrawDebug(NavMesh& mesh);

    Runtime& runtime_;
    bool drawMesh_ = false;
    bool drawPaths_ = false;
};

}  // namespace Engine
