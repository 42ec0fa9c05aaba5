/*
 * Registers the navigation types with the type registry and passes the debug component's drawing
 * switches on to the navigation service.
 */
#include "engine/nav/Nav.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterNavTypes(TypeRegistry& types) {
    types.Register<NavMeshSettings>();
    types.Register<NavMeshAgent>();
    types.Register<NavMeshModifier>();
    types.Register<NavMeshDebugDraw>();
}

void NavMeshDebugDraw::OnEnabled() {
    // Without a navigation service this does nothing.
    if (auto* service = Runtime::Current().FindService<NavMeshService>()) {
        service->SetDrawMesh(drawMesh);
        service->SetDrawPaths(drawPaths);
    }
}

void NavMeshDebugDraw::OnDisabled() {
    if (auto* service = Runtime::Current().FindService<NavMeshService>()) {
        // Both are turned off whatever this component's own switches say.
        service->SetDrawMesh(false);
        service->SetDrawPaths(false);
    }
}

}  // namespace Engine
