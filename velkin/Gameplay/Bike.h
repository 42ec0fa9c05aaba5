#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Marks the rider's bike object in the templates; nothing looks it up.
class Bike : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}
};

}  // namespace Velkin
