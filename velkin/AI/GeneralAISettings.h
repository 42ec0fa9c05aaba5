#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utils/SingletonData.h"

namespace AI {

// Master switches of the AI toolkit.
class GeneralAISettings : public Velkin::Utilities::SingletonData<GeneralAISettings> {
public:
    bool isAIEnabled = true;
    bool fsmDebugEnabled = false;
    // The world-space label put above each AI in debug mode; it must hold a text label.
    Engine::Ref<Engine::SceneObject> debugCanvasPrefab;
    float stuckSpeed = 0.5f;        // kept in the asset; nothing reads it
    float farAwayCheckDelay = 2;    // kept in the asset; nothing reads it

    // The shipped asset, or a fresh asset's values when the build lacks it.
    static const GeneralAISettings& InstanceOrDefaults() {
        static const GeneralAISettings defaults;
        const GeneralAISettings* shipped = Instance();
        return shipped ? *shipped : defaults;
    }

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace AI
