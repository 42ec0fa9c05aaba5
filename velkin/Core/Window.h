#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Marks a UI window; state togglers open it after its delay.
class Window : public Engine::Component {
public:
    float _openDelay = 0;  // seconds

    float OpenDelay() const { return _openDelay; }

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin
