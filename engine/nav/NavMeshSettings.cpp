/*
 * Names the navigation settings to the type system, field by field. A setting added to the class
 * needs an entry here and a place in Config(), which fills NavMeshConfig by position.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void NavMeshSettings::Describe(TypeBuilder& type) {
    type.Field("agentRadius", &NavMeshSettings::agentRadius)
        .Field("agentHeight", &NavMeshSettings::agentHeight)
        .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
        .Field("cellSize", &NavMeshSettings::cellSize)
        .Field("cellHeight", &NavMeshSettings::cellHeight)
        .Field("maxAgents", &NavMeshSettings::maxAgents);
}

}  // namespace Engine
