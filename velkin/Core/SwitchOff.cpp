#include "velkin/Core/SwitchOff.h"

#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin {

void SwitchOff::DisableIf(GameState state) {
    if (state == _on) Utilities::ActivationSugar::Off(&GetSceneObject());
}

}  // namespace Velkin
