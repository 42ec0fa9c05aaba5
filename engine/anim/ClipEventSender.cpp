/*
 * Calls, for each fired event in order, the registered method of that name on the components of
 * the animating object. Receivers can change the scene while they run, so the loop holds handles
 * and looks up the object's components again for each event.
 */
#include "engine/anim/ClipEventSender.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void ClipEventSender::Send(Component& owner, const std::vector<FiredEvent>& events, std::string_view clipName) {
    if (events.empty()) return;
    // Copied out: a receiver may unload the clip or destroy the animating component,
    // and with it this sender.
    std::vector<std::string> methods;
    methods.reserve(events.size());
    for (const auto& fired : events) methods.push_back(fired.event->method);
    const std::string clip(clipName);
    const Ref<Component> self(owner);
    const TypeRegistry& types = Runtime::Current().Types();
    for (const std::string& method : methods) {
        Component* animating = self.Get();
        if (!animating || animating->IsBeingDestroyed()) return;
        // By handle: a receiver may add or destroy components of the object.
        std::vector<Ref<Component>> targets;
        // Collected anew for each event: a component added by one event's receiver can get the
        // next event, not the current one.
        for (const auto& component : animating->GetSceneObject().Components())
            if (!component->IsBeingDestroyed()) targets.emplace_back(component.get());
        bool received = false;
        for (const auto& target : targets) {
            Component* receiver = target.Get();
            if (!receiver) continue;
            const TypeInfo* type = types.FindFor(*receiver);
            const MethodInfo* member = type ? type->FindMethod(method) : nullptr;
            if (!member) continue;
            // Set before the call, so a receiver that throws still counts as one.
            received = true;
            ComponentHooks::Guard(*receiver, method, [&] { member->call(*receiver); });
        }
        // Tested before reportedMissing_ is used, since that set belongs to this sender and may be
        // gone with the component.
        Component* still = self.Get();
        if (!still) return;
        if (!received && reportedMissing_.insert(method).second)
            Log::Error("The clip event '" + method + "' of the clip '" + clip + "' on '" + still->GetSceneObject().Name() +
                       "' has no receiver: no component there registers a member of that name.");
    }
}

}  // namespace Engine
