#include "engine/core/ComponentHooks.h"

#include <typeinfo>

namespace Engine {

void ComponentHooks::Report(const Component& component, std::string_view hook, const std::exception* error) {
    const std::string full = FullTypeName(typeid(component));
    std::string line(SimpleTypeName(full));
    line += '.';
    line += hook;
    line += " on '" + component.Name() + "' failed: ";
    line += error ? error->what() : "unknown exception";
    Log::Error(line);
}

}  // namespace Engine
