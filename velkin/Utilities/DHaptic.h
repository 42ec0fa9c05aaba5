#pragma once

#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Tunes the haptic service's light, medium and heavy presets from HapticSettings when
// its scene starts. The presets belong to the service and outlive the scene; pulses
// asked for before any DHaptic has started use the service's own presets.
class DHaptic : public Utilities::SmartScript {
protected:
    void OnStart() override;
};

}  // namespace Velkin
