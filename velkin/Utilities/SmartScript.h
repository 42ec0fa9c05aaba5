#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"

namespace Velkin::Utilities {

// The eight lookups, as one place that both SmartScript and GameplaySugar use. `owner`
// names the scene object in the error message.
struct Lookups {
    template <class T>
    static T* Single(T* answer, bool canBeNull, const Engine::SceneObject& owner) {
        if (canBeNull || answer) return answer;
        throw Engine::Error("Single NOT found " + Engine::TypeName<T>() + " for " + owner.Name() + "!");
    }
    // The engine's searches always yield an array, so plural lookups never fail.
    template <class T>
    static std::vector<T*> Many(std::vector<T*> answer, bool /*canBeNull*/, const Engine::SceneObject& /*owner*/) {
        return answer;
    }

    template <class T>
    static T* Find() {
        return Engine::Runtime::Current().Scenes().FindFirst<T>();
    }
    template <class T>
    static std::vector<T*> Finds() {
        return Engine::Runtime::Current().Scenes().FindAll<T>();
    }
};

// Base component with short lookups of other components. Singular lookups tolerate
// absence by default; with canBeNull = false a miss raises
// "Single NOT found <class> for <object>!". Nothing is cached.
class SmartScript : public Engine::Component {
public:
    template <class T>
    T* Get(bool canBeNull = true) const {
        return Lookups::Single(GetSceneObject().GetComponent<T>(), canBeNull, GetSceneObject());
    }
    template <class T>
    std::vector<T*> Gets(bool canBeNull = true) const {
        return Lookups::Many(GetSceneObject().GetComponents<T>(), canBeNull, GetSceneObject());
    }
    template <class T>
    T* ChildrenGet(bool canBeNull = true) const {
        return Lookups::Single(GetSceneObject().GetComponentInChildren<T>(), canBeNull, GetSceneObject());
    }
    template <class T>
    std::vector<T*> ChildrenGets(bool canBeNull = true) const {
        return Lookups::Many(GetSceneObject().GetComponentsInChildren<T>(), canBeNull, GetSceneObject());
    }
    template <class T>
    T* ParentGet(bool canBeNull = true) const {
        return Lookups::Single(GetSceneObject().GetComponentInParent<T>(), canBeNull, GetSceneObject());
    }
    template <class T>
    std::vector<T*> ParentGets(bool canBeNull = true) const {
        return Lookups::Many(GetSceneObject().GetComponentsInParent<T>(), canBeNull, GetSceneObject());
    }
    template <class T>
    T* Find(bool canBeNull = true) const {
        return Lookups::Single(Lookups::Find<T>(), canBeNull, GetSceneObject());
    }
    template <class T>
    std::vector<T*> Finds(bool canBeNull = true) const {
        return Lookups::Many(Lookups::Finds<T>(), canBeNull, GetSceneObject());
    }
};

}  // namespace Velkin::Utilities
