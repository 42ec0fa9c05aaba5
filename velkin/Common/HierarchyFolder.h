#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Marks a scene object as a pure grouping object for scene-tree tooling.
class HierarchyFolder : public Utilities::SmartScript {
public:
    bool _forceToClose = true;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin
