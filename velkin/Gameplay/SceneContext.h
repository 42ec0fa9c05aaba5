#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/Finish.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Utilities {

// Points at the level's finish for tools and level designers; nothing in play reads it.
class SceneContext : public SmartScript {
public:
    Engine::Ref<Finish> finish;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Utilities
