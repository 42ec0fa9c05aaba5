#include "engine/nav/NavMeshSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void NavMeshSettings::Describe(TypeBuilder& type) {
    // Recast turns the agent's sizes into counts of cells and Detour sizes its pools by the
    // agent count: beyond these a build takes all memory or never ends, and a crowd
    // asserts. The game's own agents are a metre or two across, a few dozen at a time.
    type.Field("agentRadius", &NavMeshSettings::agentRadius)
        .Range(0, kNavAgentSizeLimit)
        .Field("agentHeight", &NavMeshSettings::agentHeight)
        .Range(0, kNavAgentSizeLimit)
        .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
        .Range(0, kNavAgentSizeLimit)
        .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
        .Range(0, 90)
        .Field("cellSize", &NavMeshSettings::cellSize)
        .Range(kNavCellSizeMin, kNavCellSizeMax)
        .Field("cellHeight", &NavMeshSettings::cellHeight)
        .Range(kNavCellSizeMin, kNavCellSizeMax)
        .Field("maxAgents", &NavMeshSettings::maxAgents)
        .Range(1, kNavMaxAgents);
}

}  // namespace Engine
