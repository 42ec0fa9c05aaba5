#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// Changes how the colliders of this object and its descendants enter the navigation
// mesh: left out of it, or their walkable tops put in another area.
class NavMeshModifier final : public Component {
public:
    bool ignoreFromBuild = false;
    bool notWalkable = false;  // still blocks, but no agent walks on top of it
    int area = 0;              // 0 to NavAreas::kCount - 1

    static void Describe(TypeBuilder& type);
};

}  // namespace Engine
