#pragma once

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// A maximum of hit points shared by every Health that names it, so one asset retunes a
// whole kind of object.
class HealthData : public Engine::Asset {
public:
    int maxPoints = 0;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin
