/*
 * Registers the grouping marker's one flag with the engine's type description, under
 * "_forceToClose".
 */
#include "velkin/Common/HierarchyFolder.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void HierarchyFolder::Describe(Engine::TypeBuilder& type) {
    type.Field("_forceToClose", &HierarchyFolder::_forceToClose);
}

}  // namespace Velkin
