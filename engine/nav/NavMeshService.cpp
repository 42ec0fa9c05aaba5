#include "engine/nav/NavMeshService.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsService.h"

namespace Engine {

namespace {
const Color kMeshColor(0.2f, 0.75f, 1.0f, 1.0f);
const Color kPathColor(1.0f, 0.85f, 0.1f, 1.0f);
// Lines float this far above the mesh so the ground does not hide them.
constexpr float kLift = 0.05f;
}  // namespace

NavMeshService::NavMeshService() : NavMeshService(Runtime::Current()) {}

NavMeshService::NavMeshService(Runtime& runtime) : runtime_(runtime) {
    // The settings asset is read through the content library, which needs the type.
    runtime_.Types().Register<NavMeshSettings>();
}

NavMesh& NavMeshService::Mesh(Scene& scene) {
    NavMesh& mesh = scene.Extension<NavMesh>();
    mesh.EnsureBuilt();
    return mesh;
}

NavMesh& NavMeshService::Mesh() { return Mesh(runtime_.Scenes().Active()); }

void NavMeshService::OnUpdate() {
    const float dt = runtime_.GetTime().DeltaTime();
    for (Scene* scene : runtime_.Scenes().Loaded())
        if (NavMesh* mesh = scene->FindExtension<NavMesh>()) {
            mesh->Update(dt);
            if (drawMesh_ || drawPaths_) DrawDebug(*mesh);
        }
}

void NavMeshService::DrawDebug(NavMesh& mesh) {
    // Through the physics layer's debug lines, which the renderer already draws.
    auto* physics = runtime_.FindService<PhysicsService>();
    if (!physics) return;
    const glm::vec3 lift(0, kLift, 0);
    if (drawMesh_)
        for (const auto& [a, b] : mesh.Edges()) physics->Debug().Add(a + lift, b + lift, kMeshColor);
    if (drawPaths_)
        for (const auto& path : mesh.AgentPaths())
            for (std::size_t i = 1; i < path.size(); ++i) physics->Debug().Add(path[i - 1] + lift, path[i] + lift, kPathColor);
}

}  // namespace Engine
