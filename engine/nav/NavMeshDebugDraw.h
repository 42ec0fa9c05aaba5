#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// Placed in a scene, switches on the navigation module's debug lines for the mesh and
// for the agents' paths while it is enabled.
class NavMeshDebugDraw final : public Component {
public:
    bool drawMesh = false;
    bool drawPaths = true;

    static void Describe(TypeBuilder& type);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Engine
