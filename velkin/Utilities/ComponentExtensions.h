#pragma once

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A process-wide cache, per component class, from scene object to component. Entries are
// never removed: once a scene object's component is cached, later lookups answer with it
// (empty once it is destroyed) even if another component of the class was added since.
class ComponentExtensions {
public:
    template <class TComponent>
    static bool TryGetComponentCached(const Engine::SceneObject& object, TComponent*& component) {
        component = GetComponentCached<TComponent>(object);
        return component != nullptr;
    }
    template <class TComponent>
    static bool TryGetComponentCached(const Engine::Component& instance, TComponent*& component) {
        return TryGetComponentCached(instance.GetSceneObject(), component);
    }

    template <class TComponent>
    static TComponent* GetComponentCached(const Engine::SceneObject& object) {
        auto& map = ComponentsCache<TComponent>::components;
        const Engine::Ref<Engine::SceneObject> key(const_cast<Engine::SceneObject*>(&object));
        if (auto it = map.find(key); it != map.end()) return it->second.Get();
        TComponent* found = object.GetComponent<TComponent>();
        if (found) map.emplace(key, Engine::Ref<TComponent>(found));
        return found;
    }
    template <class TComponent>
    static TComponent* GetComponentCached(const Engine::Component& instance) {
        return GetComponentCached<TComponent>(instance.GetSceneObject());
    }

private:
    template <class TComponent>
    struct ComponentsCache {
        // Keyed by the object's handle: a destroyed object's id is never reused.
        static inline std::unordered_map<Engine::Ref<Engine::SceneObject>, Engine::Ref<TComponent>> components;
    };
};
