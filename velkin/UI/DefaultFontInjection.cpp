/*
 * Exposes the flag to content under its member name, `_isOn`.
 */
#include "velkin/UI/DefaultFontInjection.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::UI {

void DefaultFontInjection::Describe(Engine::TypeBuilder& type) { type.Field("_isOn", &DefaultFontInjection::_isOn); }

}  // namespace Velkin::UI
