#include "velkin/AI/GeneralAISettings.h"

#include "engine/core/TypeRegistry.h"

namespace AI {

void GeneralAISettings::Describe(Engine::TypeBuilder& type) {
    type.Field("isAIEnabled", &GeneralAISettings::isAIEnabled)
        .Field("fsmDebugEnabled", &GeneralAISettings::fsmDebugEnabled)
        .Field("debugCanvasPrefab", &GeneralAISettings::debugCanvasPrefab)
        .Field("stuckSpeed", &GeneralAISettings::stuckSpeed)
        .Field("farAwayCheckDelay", &GeneralAISettings::farAwayCheckDelay);
}

}  // namespace AI
