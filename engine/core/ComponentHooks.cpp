/*
 * Passes a failed hook to ReportFailedCall with the class's simple name and whatever object `self`
 * still refers to.
 */
#include "engine/core/ComponentHooks.h"

namespace Engine {

void ComponentHooks::Report(const std::type_info& type, const Ref<Component>& self, std::string_view hook,
                            const std::exception* error) {
    const std::string full = FullTypeName(type);
    ReportFailedCall(SimpleTypeName(full), hook, self.Get(), error);
}

}  // namespace Engine
