#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace Engine {

// Calls a component's hook for the engine's modules. An exception escaping the hook is
// written to the error log with the component's class and object, and play goes on.
class ComponentHooks {
public:
    // "Class.hook on 'Object' failed: what"; `self` may be empty by now (the object was
    // destroyed), and then the line says so instead of naming it.
    static void Report(const std::type_info& type, const Ref<Component>& self, std::string_view hook,
                       const std::exception* error);
    static void Report(Component& component, std::string_view hook, const std::exception* error) {
        Report(typeid(component), Ref<Component>(component), hook, error);
    }

    // `hook` must stay valid through the call: pass a copy where the callee could change
    // the text it views.
    template <class F>
    static void Guard(Component& component, std::string_view hook, F&& call) {
        // Taken before the call, which may destroy the component at once and then throw.
        const Ref<Component> self(component);
        const std::type_info& type = typeid(component);
        GuardCall(std::forward<F>(call), [&](const std::exception* error) { Report(type, self, hook, error); });
    }

    static void Created(Component& c) { Guard(c, "OnCreated", [&] { c.OnCreated(); }); }
    static void Enabled(Component& c) { Guard(c, "OnEnabled", [&] { c.OnEnabled(); }); }
    static void Disabled(Component& c) { Guard(c, "OnDisabled", [&] { c.OnDisabled(); }); }
    static void Start(Component& c) { Guard(c, "OnStart", [&] { c.OnStart(); }); }
    static void Update(Component& c) { Guard(c, "OnUpdate", [&] { c.OnUpdate(); }); }
    static void FixedUpdate(Component& c) { Guard(c, "OnFixedUpdate", [&] { c.OnFixedUpdate(); }); }
    static void LateUpdate(Component& c) { Guard(c, "OnLateUpdate", [&] { c.OnLateUpdate(); }); }
    static void CollisionBegin(Component& c, const Collision& k) { Guard(c, "OnCollisionBegin", [&] { c.OnCollisionBegin(k); }); }
    static void CollisionEnd(Component& c, const Collision& k) { Guard(c, "OnCollisionEnd", [&] { c.OnCollisionEnd(k); }); }
    static void TriggerBegin(Component& c, Collider& other) { Guard(c, "OnTriggerBegin", [&] { c.OnTriggerBegin(other); }); }
    static void TriggerEnd(Component& c, Collider& other) { Guard(c, "OnTriggerEnd", [&] { c.OnTriggerEnd(other); }); }
    static void BecameVisible(Component& c) { Guard(c, "OnBecameVisible", [&] { c.OnBecameVisible(); }); }
    static void BecameInvisible(Component& c) { Guard(c, "OnBecameInvisible", [&] { c.OnBecameInvisible(); }); }
    // Which of the two visibility hooks `c`'s class was seen to leave out, as bits of
    // kBecameVisible and kBecameInvisible: known only once each was called.
    static constexpr std::uint8_t kBecameVisible = Component::kNoBecameVisible;
    static constexpr std::uint8_t kBecameInvisible = Component::kNoBecameInvisible;
    static std::uint8_t MissingVisibilityHooks(const Component& c) {
        return c.missingHooks_ & (kBecameVisible | kBecameInvisible);
    }
    static void ApplicationQuit(Component& c) { Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); }
    static void Destroyed(Component& c) { Guard(c, "OnDestroyed", [&] { c.OnDestroyed(); }); }
};

}  // namespace Engine
