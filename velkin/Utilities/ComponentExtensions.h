#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A process-wide cache, per component class, from scene object to component. Once a scene
// object's component is cached, later lookups answer with it (empty once it is destroyed)
// even if another component of the class was added since. Entries of destroyed objects can
// never be asked for again (their handles are never reused), so they are swept out whenever
// the map has doubled, which keeps a long run's cache the size of its live objects.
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
        if (!found) return nullptr;
        auto& sweepAt = ComponentsCache<TComponent>::sweepAt;
        if (map.size() >= sweepAt) {
            std::erase_if(map, [](const auto& entry) { return entry.first.IsEmpty(); });
            sweepAt = std::max<std::size_t>(64, map.size() * 2);
        }
        map.emplace(key, Engine::Ref<TComponent>(found));
        return found;
    }
    template <class TComponent>
    static TComponent* GetComponentCached(const Engine::Component& instance) {
        return GetComponentCached<TComponent>(instance.GetSceneObject());
    }

    // How many objects the cache of TComponent holds now, destroyed ones not yet swept out.
    template <class TComponent>
    static std::size_t CachedCount() {
        return ComponentsCache<TComponent>::components.size();
    }

private:
    template <class TComponent>
    struct ComponentsCache {
        // Keyed by the object's handle: a destroyed object's id is never reused.
        static inline std::unordered_map<Engine::Ref<Engine::SceneObject>, Engine::Ref<TComponent>> components;
        static inline std::size_t sweepAt = 64;
    };
};
