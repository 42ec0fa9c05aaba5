#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/ComponentHooks.h"
#include "engine/core/Runtime.h"

namespace Engine {

Scene::Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() {
    // Without hooks: a live scene is unloaded (with hooks) before it is destroyed.
    live_ = false;
    ClearBehaviours();
    index_.Clear();
    for (auto& object : objects_) object->GetTransform().DetachFromParent();
    while (!objects_.empty()) objects_.pop_back();
    extensions_.clear();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    // Objects and components draw from one counter: if it stands at 7, this object takes 7 and the
    // next component registered takes 8.
    object.sceneOrder_ = nextOrder_++;
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_)
        if (!object->GetTransform().Parent()) roots.push_back(object.get());
    return roots;
}

// Walks the objects in list order, so of several with the same name the earliest wins; null when
// none matches.
SceneObject* Scene::FindObject(std::string_view name) const {
    for (const auto& object : objects_)
        if (object->ActiveInHierarchy() && !object->IsBeingDestroyed() && object->Name() == name) return object.get();
    return nullptr;
}

void Scene::AddBehaviour(Component& component) {
    behaviours_.push_back(&component);
    updates_.push_back(&component);
    fixedUpdates_.push_back(&component);
    lateUpdates_.push_back(&component);
}

void Scene::ClearBehaviours() {
    behaviours_.clear();
    updates_.clear();
    fixedUpdates_.clear();
    lateUpdates_.clear();
}

void Scene::Register(Component& component) {
    AddBehaviour(component);
    component.sceneSlot_ = nextOrder_++;
    index_.Add(component, OrderOf(component));
}

// The object's number comes first, then the component's slot, so a component added late to object
// 3 with slot 9 is still reported before slot 6 on object 5.
ComponentIndex::Order Scene::OrderOf(const Component& component) const {
    return {component.owner_->sceneOrder_, component.sceneSlot_};
}

// Must run while the components still carry the order numbers they were indexed under; Adopt
// therefore calls it before renumbering.
void Scene::Unindex(const SceneObject& object) {
    for (const auto& c : object.components_) index_.Remove(*c, OrderOf(*c));
}

// The two flags keep a component from being queued twice or queued again after its start has run.
void Scene::QueueStart(Component& component) {
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    pendingStarts_.emplace_back(&component);
}

void Scene::ActivateComponent(Component& c) {
    if (c.IsBeingDestroyed()) return;
    if (!c.created_) {
        // Set before the hook, so that a hook leading back here cannot run creation a second time.
        c.created_ = true;
        ComponentHooks::Created(c);
    }
    // The creation hook may have switched the object or the component off.
    if (c.enabled_ && !c.enabledHookOn_ && c.owner_->ActiveInHierarchy() && !c.IsBeingDestroyed()) {
        c.enabledHookOn_ = true;
        ComponentHooks::Enabled(c);
        QueueStart(c);
    }
}

void Scene::DeactivateComponent(Component& c) {
    // Pairs the hooks: Disabled runs only after a matching Enabled, and a second call does
    // nothing.
    if (!c.enabledHookOn_) return;
    c.enabledHookOn_ = false;
    ComponentHooks::Disabled(c);
}

void Scene::GoLive() {
    if (live_) return;
    // Set before the walk, so that objects made by the hooks find a live scene.
    live_ = true;
    // Index walk: hooks may create objects, which then run their own hooks at once.
    const std::size_t count = objects_.size();
    // The fixed count leaves out objects appended by hooks; the second bound ends the walk if
    // hooks have shrunk the list.
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        SceneObject& object = *objects_[i];
        for (std::size_t k = 0; k < object.components_.size(); ++k)
            if (object.ActiveInHierarchy()) ActivateComponent(*object.components_[k]);
    }
}

void Scene::AwakenSubtree(SceneObject& root) {
    if (!HooksRun()) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    for (SceneObject* object : subtree)
        for (std::size_t k = 0; k < object->components_.size(); ++k)
            if (object->ActiveInHierarchy()) ActivateComponent(*object->components_[k]);
}

// Lists a parent before its descendants: A with children B and C, and D under B, gives A, B, D, C.
// EraseObjects relies on this order.
void Scene::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectSubtree(child->GetSceneObject(), out);
}

void Scene::RequestDestroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        o->destroyRequested_ = true;
        o->UiChanged();
    }
    pendingDestroys_.emplace_back(&object);
}

void Scene::RequestDestroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    if (component.owner_) component.owner_->UiChanged();
    pendingDestroys_.emplace_back(&component);
}

// Makes two passes, so the whole subtree has been disabled before the first Destroyed hook runs.
void Scene::RunDestroyHooks(const std::vector<SceneObject*>& subtree) {
    if (!live_) return;
    for (SceneObject* object : subtree)
        for (auto& c : object->components_) DeactivateComponent(*c);
    for (SceneObject* object : subtree)
        for (auto& c : object->components_)
            if (c->created_) {
                // Cleared first, so a nested or repeated destroy does not run the Destroyed hook
                // again.
                c->created_ = false;
                ComponentHooks::Destroyed(*c);
            }
}

void Scene::ForgetBehaviours(std::span<Component* const> leaving) {
    if (leaving.empty()) return;
    // A mark on each leaving component instead of a set to look every entry up in: every
    // entry of the lists is alive (it leaves them before it is freed), so it can be read.
    for (Component* c : leaving) c->forgotten_ = true;
    const auto forget = [&](std::vector<Component*>& list) {
        if (dispatchDepth_ == 0) {
            std::erase_if(list, [](Component* c) { return !c || c->forgotten_; });
            return;
        }
        // A dispatch pass walks the lists by index: leave holes, compact at the end of the frame.
        for (Component*& c : list)
            if (c && c->forgotten_) c = nullptr;
        needsCompaction_ = true;
    };
    forget(behaviours_);
    forget(updates_);
    forget(fixedUpdates_);
    forget(lateUpdates_);
    for (Component* c : leaving) c->forgotten_ = false;
}

void Scene::EraseObjects(const std::vector<SceneObject*>& subtree) {
    std::vector<Component*> doomed;
    for (SceneObject* object : subtree)
        for (auto& c : object->components_) doomed.push_back(c.get());
    ForgetBehaviours(doomed);
    subtree.front()->GetTransform().DetachFromParent();
    // One pass over the scene's objects takes the whole subtree out: erasing object by
    // object made unloading a big scene quadratic.
    std::unordered_map<const SceneObject*, std::size_t> placeInSubtree;
    placeInSubtree.reserve(subtree.size());
    for (std::size_t i = 0; i < subtree.size(); ++i) placeInSubtree.emplace(subtree[i], i);
    std::vector<std::unique_ptr<SceneObject>> leaving(subtree.size());
    auto kept = objects_.begin();
    for (auto& owned : objects_) {
        if (auto found = placeInSubtree.find(owned.get()); found != placeInSubtree.end())
            leaving[found->second] = std::move(owned);
        else
            *kept++ = std::move(owned);
    }
    objects_.erase(kept, objects_.end());
    // Children first, so no transform outlives the parent it points at.
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        if (!*it) continue;
        Unindex(**it);
        (*it)->GetTransform().parent_ = nullptr;
        (*it)->GetTransform().children_.clear();
        it->reset();
    }
}

void Scene::DestroyNow(SceneObject& object) {
    Ref<SceneObject> guard(object);
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        if (!o->destroyRequested_) o->UiChanged();
        o->destroyRequested_ = true;
    }
    if (Runtime* runtime = Runtime::TryCurrent())
        for (SceneObject* o : subtree)
            for (auto& c : o->components_) runtime->StopRoutines(*c);
    RunDestroyHooks(subtree);
    // A destroy hook may have destroyed the object already.
    if (guard.IsEmpty()) return;
    subtree.clear();
    CollectSubtree(object, subtree);
    EraseObjects(subtree);
}

void Scene::EraseComponent(Component& component) {
    Component* const leaving[] = {&component};
    ForgetBehaviours(leaving);
    auto& list = component.owner_->components_;
    auto owned = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (owned != list.end()) {
        index_.Remove(component, OrderOf(component));
        std::unique_ptr<Component> doomed = std::move(*owned);
        list.erase(owned);
    }
}

void Scene::DestroyNow(Component& component) {
    Ref<Component> guard(component);
    // A destroy asked for earlier told the UI then.
    if (!component.destroyRequested_ && component.owner_) component.owner_->UiChanged();
    component.destroyRequested_ = true;
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->StopRoutines(component);
    if (live_) {
        DeactivateComponent(component);
        if (guard && component.created_) {
            component.created_ = false;
            ComponentHooks::Destroyed(component);
        }
    }
    if (guard) EraseComponent(component);
}

void Scene::FlushDestroys() {
    // Destroy hooks may ask for more destroys: keep going until the list stays empty.
    while (!pendingDestroys_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroys_);
        for (const Ref<Object>& ref : batch) {
            Object* target = ref.Get();
            if (auto* object = dynamic_cast<SceneObject*>(target))
                object->GetScene().DestroyNow(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                component->GetSceneObject().GetScene().DestroyNow(*component);
        }
    }
    if (needsCompaction_) {
        std::erase(behaviours_, nullptr);
        std::erase(updates_, nullptr);
        std::erase(fixedUpdates_, nullptr);
        std::erase(lateUpdates_, nullptr);
        needsCompaction_ = false;
    }
}

void Scene::Unload() {
    UiChanged();
    // The hooks run root by root, as destroying each root would run them; the objects then
    // go in one pass. Erasing each subtree as its hooks ended scanned every object of the
    // scene per root, which made unloading a scene quadratic in its root objects.
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* root : RootObjects()) roots.emplace_back(root);
    Runtime* runtime = Runtime::TryCurrent();
    std::vector<SceneObject*> subtree;
    for (const Ref<SceneObject>& ref : roots) {
        SceneObject* root = ref.Get();
        if (!root || root->destroyHooksRun_) continue;  // gone or done with an earlier root
        subtree.clear();
        CollectSubtree(*root, subtree);
        for (SceneObject* o : subtree) {
            o->destroyRequested_ = true;
            o->destroyHooksRun_ = true;
        }
        if (runtime)
            for (SceneObject* o : subtree)
                for (auto& c : o->components_) runtime->StopRoutines(*c);
        RunDestroyHooks(subtree);
    }
    // Objects made by destroy hooks go too, without hooks of their own.
    live_ = false;
    ClearBehaviours();
    index_.Clear();
    pendingStarts_.clear();
    pendingDestroys_.clear();
    for (auto& object : objects_) {
        object->GetTransform().parent_ = nullptr;
        object->GetTransform().children_.clear();
    }
    while (!objects_.empty()) objects_.pop_back();
}

void Scene::RunPendingStarts() {
    // Starts queued by these starts run in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c) continue;
        // Cleared before the checks below, so a component that is disabled now can be queued again
        // when it is next enabled.
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->IsActiveAndEnabled()) continue;  // starts when it is next enabled
        c->started_ = true;
        ComponentHooks::Start(*c);
    }
    pendingStarts_.clear();
}

template <class Hook>
void Scene::Dispatch(std::vector<Component*>& list, std::uint8_t missingBit, Hook hook) {
    // Components added during the pass wait for the next frame (their start comes first).
    ++dispatchDepth_;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabledHookOn_ || c->destroyRequested_) continue;
        hook(*c);
        // Read through the list: the hook may have destroyed the component at once, which
        // leaves a hole here. The class does not change, so one call tells for good.
        if (list[i] && (list[i]->missingHooks_ & missingBit)) {
            list[i] = nullptr;
            needsCompaction_ = true;
        }
    }
    --dispatchDepth_;
}

void Scene::DispatchUpdate() {
    Dispatch(updates_, Component::kNoUpdate, [](Component& c) { ComponentHooks::Update(c); });
}
void Scene::DispatchFixedUpdate() {
    Dispatch(fixedUpdates_, Component::kNoFixedUpdate, [](Component& c) { ComponentHooks::FixedUpdate(c); });
}
void Scene::DispatchLateUpdate() {
    Dispatch(lateUpdates_, Component::kNoLateUpdate, [](Component& c) { ComponentHooks::LateUpdate(c); });
}
void Scene::DispatchApplicationQuit() {
    ++dispatchDepth_;
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = behaviours_[i]; c && c->created_) ComponentHooks::ApplicationQuit(*c);
    --dispatchDepth_;
}

void Scene::Adopt(Scene& from, SceneObject& root) {
    if (&from == this) return;
    std::vector<SceneObject*> subtree;
    from.CollectSubtree(root, subtree);
    for (SceneObject* object : subtree) {
        auto owned = std::find_if(from.objects_.begin(), from.objects_.end(), [object](const auto& p) { return p.get() == object; });
        if (owned == from.objects_.end()) continue;
        // A canvas that changes scenes may change places in the drawing order.
        if (object->InUi()) {
            from.UiChanged();
            UiChanged();
        }
        objects_.push_back(std::move(*owned));
        from.objects_.erase(owned);
        std::vector<Component*> moved;
        for (auto& c : object->components_) moved.push_back(c.get());
        from.ForgetBehaviours(moved);
        from.Unindex(*object);
        object->sceneOrder_ = nextOrder_++;
        for (auto& c : object->components_) {
            c->sceneSlot_ = nextOrder_++;
            index_.Add(*c, OrderOf(*c));
            AddBehaviour(*c);
            if (c->startQueued_) pendingStarts_.emplace_back(c.get());
        }
    }
    root.SetSceneRecursive(*this);
}

}  // namespace Engine
