/*
 * Names the modifier's three build options to the type system, each through a pointer to its
 * member.
 */
#include "engine/nav/NavMeshModifier.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void NavMeshModifier::Describe(TypeBuilder& type) {
    type.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
        .Field("notWalkable", &NavMeshModifier::notWalkable)
        .Field("area", &NavMeshModifier::area);
}

}  // namespace Engine
