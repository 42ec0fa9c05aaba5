#include "engine/core/ComponentHooks.h"


namespace Engine {

void ComponentHooks::Report(const std::type_info& type, const Ref<Component>& self, std::string_view hook,
                            const std::exception* error) {
    const std::string full = FullTypeName(type);
    std::string line(SimpleTypeName(full));
    line += '.';
    line += hook;
    if (const Component* component = self.Get())
        line += " on '" + component->Name() + "' failed: ";
    else
        line += " on an object it destroyed failed: ";
    line += error ? error->what() : "unknown exception";
    Log::Error(line);
}

}  // namespace Engine
