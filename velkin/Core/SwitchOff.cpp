/*
 * Each hook passes its moment to DisableIf, which switches the object off only when that equals
 * `_on`.
 */
#include "velkin/Core/SwitchOff.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin {

void SwitchOff::DisableIf(GameState state) {
    if (state == _on) Utilities::ActivationSugar::Off(&GetSceneObject());
}

void SwitchOff::Describe(Engine::TypeBuilder& type) { type.Field("_on", &SwitchOff::_on); }

}  // namespace Velkin
