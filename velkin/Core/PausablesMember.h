#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Core {

// Marks a scene object that may exist only while the game is active.
class PausablesMember : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnCreated() override;
};

}  // namespace Velkin::Core
