/*
 * Runs an event's handlers, resolving each listed target at call time from component to registered
 * type to named method.
 */
#include "velkin/Common/ActionEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Common {

void ActionEvent::Invoke() const {
    // A copy, so a handler that edits the list does not disturb this call.
    const std::vector<ActionTarget> snapshot = targets;
    for (const ActionTarget& entry : snapshot) {
        Engine::Component* component = entry.target.Get();
        if (!component) continue;
        const Engine::TypeInfo* type = Engine::Runtime::Current().Types().FindFor(*component);
        const Engine::MethodInfo* method = type ? type->FindMethod(entry.method) : nullptr;
        // An unregistered type and an unknown method name both end here; the remaining targets
        // still run.
        if (!method) {
            Engine::Log::Error("'" + component->Name() + "' has no method '" + entry.method + "' to call");
            continue;
        }
        method->call(*component);
    }
    // This list is read only after the targets have run, so a code handler that one of them adds
    // is called in this same invocation.
    handlers.Invoke();
}

void ActionTarget::Describe(Engine::StructFields<ActionTarget>& fields) {
    fields.Field("target", &ActionTarget::target).Field("method", &ActionTarget::method);
}

void ActionEvent::Describe(Engine::StructFields<ActionEvent>& fields) {
    fields.Field("targets", &ActionEvent::targets);
}

}  // namespace Velkin::Common
