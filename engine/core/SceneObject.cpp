#include "engine/core/SceneObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first, newest first, while the transform they may look at still exists.
    while (!components_.empty()) components_.pop_back();
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    if (ref.Kinds() != 0) MarkInUi();
    UiChanged();
    components_.push_back(std::move(component));
    scene_->Register(ref);
    if (activeInHierarchy_ && scene_->HooksRun()) scene_->ActivateComponent(ref);
    return ref;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    // First settle the flags of the whole subtree, then run the hooks, so that a hook
    // sees a consistent hierarchy.
    std::vector<SceneObject*> changed;
    auto settle = [&changed](auto& self, SceneObject& object) -> void {
        const Transform* parent = object.transform_.Parent();
        const bool now = object.activeSelf_ && (!parent || parent->GetSceneObject().activeInHierarchy_);
        if (now == object.activeInHierarchy_) return;
        object.activeInHierarchy_ = now;
        object.UiChanged();
        changed.push_back(&object);
        for (Transform* child : object.transform_.Children()) self(self, child->GetSceneObject());
    };
    settle(settle, *this);
    if (changed.empty() || !scene_->HooksRun()) return;

    for (SceneObject* object : changed) {
        if (object->activeInHierarchy_) {
            for (std::size_t i = 0; i < object->components_.size(); ++i)
                if (object->activeInHierarchy_) scene_->ActivateComponent(*object->components_[i]);
        } else {
            for (std::size_t i = 0; i < object->components_.size(); ++i) {
                Component& c = *object->components_[i];
                scene_->DeactivateComponent(c);
                if (Runtime* runtime = Runtime::TryCurrent()) runtime->StopRoutines(c);
            }
        }
    }
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (Transform* child : transform_.Children()) child->GetSceneObject().SetSceneRecursive(scene);
}

}  // namespace Engine
