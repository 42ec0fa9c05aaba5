/*
 * Component lookups backed by one cache per kind of search, keyed by the requested class. Each
 * public lookup passes its cache and a search lambda to Single or Many, which answer from the
 * cache if they can and otherwise search and store the result. NoAlloc and CanBeNull set flags on
 * the component that the next lookup reads, so they must be called just before it, usually
 * chained.
 */
#pragma once

#include <functional>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "velkin/Utilities/SmartScript.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin::Utilities {

// SmartScript's lookups, each remembering its answer per component class for the life of
// the component (a remembered empty answer included). Singular lookups are required by
// default ("Component was not found!"); CanBeNull() and NoAlloc() change the next lookup only.
class SmartScriptAlloc : public Engine::Component {
public:
    // Makes the next lookup bypass the cache both ways: it neither reads a stored answer nor
    // replaces one. A later plain lookup therefore still returns the older stored answer.
    SmartScriptAlloc& NoAlloc() {
        _isAlloc = false;
        return *this;
    }
    // Has the same effect as passing canBeNull = true; either one is enough to allow a miss.
    SmartScriptAlloc& CanBeNull() {
        _canBeNull = true;
        return *this;
    }

    template <class T>
    T* Get(bool canBeNull = false) {
        return Single<T>(_getCache, [this] { return GetSceneObject().GetComponent<T>(); }, canBeNull);
    }
    template <class T>
    std::vector<T*> Gets(bool canBeNull = false) {
        return Many<T>(_getsCache, [this] { return GetSceneObject().GetComponents<T>(); }, canBeNull);
    }
    template <class T>
    T* ParentGet(bool canBeNull = false) {
        return Single<T>(_parentGetCache, [this] { return GetSceneObject().GetComponentInParent<T>(); }, canBeNull);
    }
    template <class T>
    std::vector<T*> ParentGets(bool canBeNull = false) {
        return Many<T>(_parentGetsCache, [this] { return GetSceneObject().GetComponentsInParent<T>(); }, canBeNull);
    }
    template <class T>
    T* ChildrenGet(bool canBeNull = false) {
        return Single<T>(_childrenGetCache, [this] { return GetSceneObject().GetComponentInChildren<T>(); }, canBeNull);
    }
    template <class T>
    std::vector<T*> ChildrenGets(bool canBeNull = false) {
        return Many<T>(_childrenGetsCache, [this] { return GetSceneObject().GetComponentsInChildren<T>(); }, canBeNull);
    }
    template <class T>
    T* Find(bool canBeNull = false) {
        return Single<T>(_findCache, [] { return Lookups::Find<T>(); }, canBeNull);
    }
    template <class T>
    std::vector<T*> Finds(bool canBeNull = false) {
        return Many<T>(_findsCache, [] { return Lookups::Finds<T>(); }, canBeNull);
    }

protected:
    // The project setting can switch caching off for all instances, while the flag does so for one
    // lookup on this one.
    bool IsAllocationEnabled() const {
        return Utils::CoreSettings::InstanceOrDefaults().allocationEnabled && _isAlloc;
    }

private:
    using SingleCache = std::optional<std::unordered_map<std::type_index, Engine::Ref<Engine::Component>>>;
    using ManyCache = std::optional<std::unordered_map<std::type_index, std::vector<Engine::Ref<Engine::Component>>>>;

    // Single and Many call this just before each return, so that the flags do not carry over to
    // the following lookup.
    void ResetParameters() {
        _canBeNull = false;
        _isAlloc = true;
    }

    template <class T, class Lookup>
    T* Single(SingleCache& storage, Lookup lookup, bool canBeNull) {
        // Read once, up front: the store step below dereferences the optional, which is certain to
        // hold a map only if this was true here.
        const bool alloc = IsAllocationEnabled();
        if (alloc) {
            // The map is created on the first cached lookup of its kind, so unused kinds cost no
            // map.
            if (!storage) storage.emplace();
            if (auto it = storage->find(typeid(T)); it != storage->end()) {
                ResetParameters();
                // The cache holds base-class Refs, so the requested type is restored by a cast; an
                // empty Ref casts to null.
                return dynamic_cast<T*>(it->second.Get());
            }
        }
        T* answer = lookup();
        // Throws before the store step, so a required component that is missing is not remembered
        // and the next call searches again.
        if (!canBeNull && !_canBeNull && !answer) throw Engine::Error("Component was not found!");
        if (alloc) storage->emplace(typeid(T), Engine::Ref<Engine::Component>(answer));
        ResetParameters();
        return answer;
    }

    template <class T, class Lookup>
    std::vector<T*> Many(ManyCache& storage, Lookup lookup, bool /*canBeNull*/) {
        // Searches always yield an array, so the plural kinds never fail.
        const bool alloc = IsAllocationEnabled();
        if (alloc) {
            if (!storage) storage.emplace();
            if (auto it = storage->find(typeid(T)); it != storage->end()) {
                ResetParameters();
                std::vector<T*> out;
                // Refs that no longer resolve are dropped, so a stored list can shrink over time,
                // but components added later do not appear in it.
                for (const auto& ref : it->second)
                    if (auto* t = dynamic_cast<T*>(ref.Get())) out.push_back(t);
                return out;
            }
        }
        std::vector<T*> answer = lookup();
        if (alloc) {
            // Stored as Refs because the raw pointers in the answer could outlive their
            // components.
            std::vector<Engine::Ref<Engine::Component>> refs(answer.begin(), answer.end());
            storage->emplace(typeid(T), std::move(refs));
        }
        ResetParameters();
        return answer;
    }

    // Kept apart by kind because the same class can have a different answer on the object, its
    // parents, its children or the whole scene.
    SingleCache _getCache;
    ManyCache _getsCache;
    SingleCache _parentGetCache;
    ManyCache _parentGetsCache;
    SingleCache _childrenGetCache;
    ManyCache _childrenGetsCache;
    SingleCache _findCache;
    ManyCache _findsCache;
    bool _canBeNull = false;
    bool _isAlloc = true;
};

}  // namespace Velkin::Utilities
