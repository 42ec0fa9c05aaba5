#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Engine {

// Per-scene state that an engine module hangs on a scene (a physics world, say).
// Destroyed with the scene, after its objects.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

// A scene owns its scene objects. Objects are kept in creation order, which is the
// order every scene-wide search reports. A scene is "live" once its objects take part
// in play: from then on, adding components and activating objects runs their hooks at
// once. A scene being loaded or a template stays not live, so nothing runs while it is
// assembled.
class Scene {
public:
    explicit Scene(std::string name, std::string path = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    bool IsLive() const { return live_; }

    // Rises whenever something may have changed that decides which canvases a UI layout
    // draws (see SceneObject::InUi): every canvas is laid out again.
    std::uint64_t UiVersion() const { return uiVersion_; }
    void UiChanged() { ++uiVersion_; }

    // The most objects a scene holds. Templates nest, so a kilobyte of content could
    // otherwise ask for millions; the shipped levels hold a few thousand.
    static constexpr std::size_t kMaxObjects = 100'000;

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Every object of the scene, including inactive ones, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    std::vector<SceneObject*> RootObjects() const;

    // Scene-wide searches over active objects, in creation order (then in the order of
    // the components on each object). T may be any class a component can be cast to.
    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        std::vector<Component*>& found = found_;  // nothing below can search again
        found.clear();
        index_.Collect(typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, found);
        out.reserve(out.size() + found.size());
        // Every one found is a T: a plain downcast does where the hierarchy allows one.
        if constexpr (requires(Component* c) { static_cast<T*>(c); })
            for (Component* c : found) out.push_back(static_cast<T*>(c));
        else
            for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
    }
    SceneObject* FindObject(std::string_view name) const;

    template <class T>
    T& Extension() {
        for (auto& [type, ext] : extensions_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*ext);
        auto ext = std::make_unique<T>(*this);
        T& ref = *ext;
        extensions_.emplace_back(std::type_index(typeid(T)), std::move(ext));
        return ref;
    }
    template <class T>
    T* FindExtension() const {
        for (const auto& [type, ext] : extensions_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(ext.get());
        return nullptr;
    }

    // Makes the scene live: every component of an active object gets OnCreated and
    // OnEnabled, object by object in creation order; OnStart follows before its first
    // update.
    void GoLive();
    // Runs the creation and enable hooks of a subtree assembled while hooks were held
    // back (an instantiated template).
    void AwakenSubtree(SceneObject& root);

    // Holds back hooks while a subtree is assembled inside a live scene.
    class HookHold {
    public:
        explicit HookHold(Scene& scene) : scene_(scene) { ++scene_.hookHolds_; }
        ~HookHold() { --scene_.hookHolds_; }
        HookHold(const HookHold&) = delete;
        HookHold& operator=(const HookHold&) = delete;

    private:
        Scene& scene_;
    };
    bool HooksRun() const { return live_ && hookHolds_ == 0; }

    // Destruction. Deferred destroys happen at the end of the frame; an immediate one at
    // once. Both run OnDisabled and OnDestroyed of what had been created.
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void FlushDestroys();
    // Destroys every object with its hooks, for a scene being replaced.
    void Unload();

    // Frame dispatch, driven by the runtime.
    void RunPendingStarts();
    void DispatchUpdate();
    void DispatchFixedUpdate();
    void DispatchLateUpdate();
    void DispatchApplicationQuit();

    // Moves a root object and its subtree from `from` into this scene.
    void Adopt(Scene& from, SceneObject& root);

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    void AddBehaviour(Component& component);
    void ClearBehaviours();
    ComponentIndex::Order OrderOf(const Component& component) const;
    void Unindex(const SceneObject& object);
    void QueueStart(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
    void RunDestroyHooks(const std::vector<SceneObject*>& subtree);
    void EraseObjects(const std::vector<SceneObject*>& subtree);
    void EraseComponent(Component& component);
    void ForgetBehaviours(std::span<Component* const> leaving);
    template <class Hook>
    void Dispatch(std::vector<Component*>& list, std::uint8_t missingBit, Hook hook);

    std::string name_;
    std::string path_;
    bool live_ = false;
    int hookHolds_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    mutable std::vector<Component*> found_;  // scratch of CollectComponents
    // Scene order of objects and components; only ever grows, so order survives erasures.
    std::uint64_t nextOrder_ = 0;
    std::uint64_t uiVersion_ = 0;
    ComponentIndex index_;
    std::vector<Component*> behaviours_;  // creation order; null where destroyed until compacted
    // The same order, one list per frame hook, less the components whose class turned out
    // not to have that hook: most components (renderers, colliders, UI) have none, and
    // visiting them three times a frame cost more than the hooks that do run.
    std::vector<Component*> updates_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;
    bool needsCompaction_ = false;
    int dispatchDepth_ = 0;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> extensions_;
};

}  // namespace Engine
