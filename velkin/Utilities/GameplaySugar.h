/*
 * Static shortcuts for looking up components from a component, a scene object or a collision
 * record. The component lookups pass their scene object on to the scene-object form, which runs
 * the engine search and hands the answer to Lookups for the null check. Collision forms go
 * straight to the other party's scene object and bypass Lookups, so a miss there gives null or
 * false instead of an exception. The class keeps no state, so each call searches afresh.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Utilities {

// SmartScript's lookups on any component or scene object, type tests on collision
// records, plus layer utilities.
class GameplaySugar {
public:
    // T appears only in the return type, so callers must name it explicitly. With canBeNull false
    // a miss throws Engine::Error carrying the object's name; otherwise the caller has to test for
    // null.
    template <class T>
    static T* Get(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Single(other.GetComponent<T>(), canBeNull, other);
    }
    // An error raised through this form names the scene object, not the component passed in.
    template <class T>
    static T* Get(const Engine::Component& other, bool canBeNull = true) {
        return Get<T>(other.GetSceneObject(), canBeNull);
    }
    // canBeNull has no effect on the plural forms, because Lookups::Many ignores it; finding
    // nothing is never an error here.
    template <class T>
    static std::vector<T*> Gets(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Many(other.GetComponents<T>(), canBeNull, other);
    }
    template <class T>
    static std::vector<T*> Gets(const Engine::Component& other, bool canBeNull = true) {
        return Gets<T>(other.GetSceneObject(), canBeNull);
    }
    template <class T>
    static T* ChildrenGet(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Single(other.GetComponentInChildren<T>(), canBeNull, other);
    }
    template <class T>
    static T* ChildrenGet(const Engine::Component& other, bool canBeNull = true) {
        return ChildrenGet<T>(other.GetSceneObject(), canBeNull);
    }
    template <class T>
    static std::vector<T*> ChildrenGets(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Many(other.GetComponentsInChildren<T>(), canBeNull, other);
    }
    template <class T>
    static std::vector<T*> ChildrenGets(const Engine::Component& other, bool canBeNull = true) {
        return ChildrenGets<T>(other.GetSceneObject(), canBeNull);
    }
    template <class T>
    static T* ParentGet(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Single(other.GetComponentInParent<T>(), canBeNull, other);
    }
    template <class T>
    static T* ParentGet(const Engine::Component& other, bool canBeNull = true) {
        return ParentGet<T>(other.GetSceneObject(), canBeNull);
    }
    template <class T>
    static std::vector<T*> ParentGets(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Many(other.GetComponentsInParent<T>(), canBeNull, other);
    }
    template <class T>
    static std::vector<T*> ParentGets(const Engine::Component& other, bool canBeNull = true) {
        return ParentGets<T>(other.GetSceneObject(), canBeNull);
    }
    // `other` only names the owner in the error message.
    template <class T>
    static T* Find(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Single(Lookups::Find<T>(), canBeNull, other);
    }
    template <class T>
    static T* Find(const Engine::Component& other, bool canBeNull = true) {
        return Find<T>(other.GetSceneObject(), canBeNull);
    }
    // Unlike the singular Find, `other` has no influence at all here: Lookups::Many ignores its
    // owner argument too.
    template <class T>
    static std::vector<T*> Finds(const Engine::SceneObject& other, bool canBeNull = true) {
        return Lookups::Many(Lookups::Finds<T>(), canBeNull, other);
    }
    template <class T>
    static std::vector<T*> Finds(const Engine::Component& other, bool canBeNull = true) {
        return Finds<T>(other.GetSceneObject(), canBeNull);
    }

    template <class T>
    static bool Is(const Engine::SceneObject& other) {
        return other.GetComponent<T>() != nullptr;
    }
    template <class T>
    static bool Is(const Engine::Component& other) {
        return Is<T>(other.GetSceneObject());
    }
    // The action runs before this returns, and a miss is silent. An empty std::function is skipped
    // as well, since calling one would throw std::bad_function_call.
    template <class T>
    static void IfCanGet(const Engine::Component& other, const std::function<void(T&)>& action) {
        if (T* found = other.GetSceneObject().GetComponent<T>(); found && action) action(*found);
    }

    // Collision forms look at the other party's scene object; a party destroyed by an
    // earlier hook of the same contact carries nothing.
    template <class T>
    static bool Is(const Engine::Collision& collision) {
        return Get<T>(collision) != nullptr;
    }
    // Null means either that the other party is gone or that it has no T; callers cannot tell the
    // two apart from the result.
    template <class T>
    static T* Get(const Engine::Collision& collision) {
        const Engine::SceneObject* other = collision.GetSceneObject();
        return other ? other->GetComponent<T>() : nullptr;
    }
    template <class T>
    static void IfCanGet(const Engine::Collision& collision, const std::function<void(T&)>& action) {
        if (T* found = Get<T>(collision); found && action) action(*found);
    }
    // Searches through the scene manager, so the component passed in has no bearing on what is
    // found.
    template <class T>
    static void IfCanFind(const Engine::Component& /*other*/, const std::function<void(T&)>& action) {
        if (T* found = Lookups::Find<T>(); found && action) action(*found);
    }

    // Index of the highest set bit; -1 for 0 or a negative mask.
    static int ToLayer(int layerMask) {
        // A negative int has its top bit set, so without this test a 32-bit mask of -1 would come
        // out as layer 31.
        if (layerMask <= 0) return -1;
        int layer = -1;
        // Counts shifts until nothing is left, starting from -1 so that bit 0 gives layer 0. Mask
        // 10 (binary 1010) goes 10, 5, 2, 1, which is four steps and gives layer 3; the lower set
        // bit is ignored.
        for (unsigned v = static_cast<unsigned>(layerMask); v; v >>= 1) ++layer;
        return layer;
    }
    // Sets the object first and then each child's subtree, overwriting whatever layers the
    // descendants had. The recursion goes as deep as the hierarchy.
    static void SetLayerRecursively(Engine::SceneObject* obj, int newLayer) {
        // Only the outside caller can pass null; the recursive calls take the address of a
        // reference.
        if (!obj) return;
        obj->SetLayer(newLayer);
        for (Engine::Transform* child : obj->GetTransform().Children()) SetLayerRecursively(&child->GetSceneObject(), newLayer);
    }
};

}  // namespace Velkin::Utilities
