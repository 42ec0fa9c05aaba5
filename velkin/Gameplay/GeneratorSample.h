#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Marks a sample object for level authoring; it has no behaviour.
class GeneratorSample : public Engine::Component {
public:
    float _number = 0;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin
