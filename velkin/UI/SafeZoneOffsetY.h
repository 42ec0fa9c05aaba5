#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Moves its object up by the core settings' safe-zone offset on screens whose safe area
// is shorter than the screen (a cut-out or a gesture bar takes part of it).
class SafeZoneOffsetY : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
};

}  // namespace Velkin
