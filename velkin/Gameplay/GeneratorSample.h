#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin {

// Marks a sample object for level authoring; it has no behaviour.
class GeneratorSample : public Engine::Component {
public:
    float _number = 0;

    static void Describe(Engine::TypeBuilder& type) { type.Field("_number", &GeneratorSample::_number); }
};

}  // namespace Velkin
