#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Marks a lamp. A reward marker under a lamp breaks the lamp's destructible when it is
// collected, since a lamp has no contact of its own to break on.
class Lamp : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}
};

}  // namespace Velkin
