/*
 * Describes `_openDelay` to the type builder under its own name.
 */
#include "velkin/Core/Window.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void Window::Describe(Engine::TypeBuilder& type) { type.Field("_openDelay", &Window::_openDelay); }

}  // namespace Velkin
