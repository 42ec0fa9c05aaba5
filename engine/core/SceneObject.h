#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

// A named node of a scene: one Transform and an ordered list of components it owns.
// Created only through Scene::CreateObject (or by loading and instantiating content).
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }

    // Own flag and effective flag (this object and every ancestor active).
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Creates a component of type T on this object. In a running scene its OnCreated and
    // OnEnabled run before this returns (when the object is active).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Lookups match T and its subclasses, in the order components were added.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // This object and its descendants, depth first, active objects only.
    template <class T>
    T* GetComponentInChildren() const {
        if (!activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->GetSceneObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> out;
        AppendComponentsInChildren(out);
        return out;
    }
    // This object and its ancestors, nearest first, active objects only.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (t->GetSceneObject().activeInHierarchy_)
                if (T* found = t->GetSceneObject().GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent() const {
        std::vector<T*> out;
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (t->GetSceneObject().activeInHierarchy_) t->GetSceneObject().AppendComponents(out);
        return out;
    }

    bool IsBeingDestroyed() const { return destroyRequested_; }

    // Whether a UI layout depends on this object: it holds a UI component or a layout
    // visited it. A change to such an object raises the UiVersion of the topmost canvas
    // object above it, so only that canvas is laid out again; a change to a canvas's own
    // object raises its scene's (every canvas is laid out again). Once set it stays: an object that left the UI only costs a spare layout.
    bool InUi() const { return transform_.inUi_; }
    std::uint64_t UiVersion() const { return uiVersion_; }
    void MarkInUi() { transform_.inUi_ = true; }
    void UiChanged() const {
        if (transform_.inUi_) transform_.UiMoved();
    }
    // Rises with each object its scene gets (made or moved in): the order of Objects().
    std::uint64_t SceneOrder() const { return sceneOrder_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
    }
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out) const {
        if (!activeInHierarchy_) return;
        AppendComponents(out);
        for (Transform* child : transform_.Children()) child->GetSceneObject().AppendComponentsInChildren(out);
    }

    Component& Attach(std::unique_ptr<Component> component);
    // Recomputes the effective flag here and below, running the enable and disable
    // hooks of whatever changed.
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene& scene);

    Scene* scene_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool destroyHooksRun_ = false;  // set by Scene::Unload, which runs each subtree's hooks once
    int layer_ = 0;
    std::uint64_t sceneOrder_ = 0;  // place among the scene's objects, given by the scene
    mutable std::uint64_t uiVersion_ = 0;  // see InUi
};

}  // namespace Engine
