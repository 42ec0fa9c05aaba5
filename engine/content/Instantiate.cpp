#include "engine/content/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

class CopyMap final : public CopyContext {
public:
    Object* Map(Object* source) const override {
        auto it = map_.find(source);
        // A source without an entry lies outside the copied subtree and maps to itself; null has
        // no entry either and stays null.
        return it == map_.end() ? source : it->second;
    }
    void Add(const Object& from, Object& to) { map_.emplace(const_cast<Object*>(&from), &to); }

private:
    std::unordered_map<Object*, Object*> map_;
};

struct ComponentPair {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

SceneObject& CloneTree(const SceneObject& from, Scene& scene, Transform* parent, const TypeRegistry& types, CopyMap& map,
                       std::vector<ComponentPair>& components) {
    SceneObject& to = scene.CreateObject(from.Name(), parent);
    to.SetActive(from.ActiveSelf());
    to.SetLayer(from.Layer());
    const Transform& t = from.GetTransform();
    to.GetTransform().SetLocalPosition(t.LocalPosition());
    to.GetTransform().SetLocalRotation(t.LocalRotation());
    to.GetTransform().SetLocalScale(t.LocalScale());
    map.Add(from, to);
    map.Add(from.GetTransform(), to.GetTransform());
    for (const auto& component : from.Components()) {
        const TypeInfo* type = types.FindFor(*component);
        if (!type)
            throw Error("Cannot copy the component " + FullTypeName(typeid(*component)) + " of '" + from.Name() +
                        "': its type is not registered.");
        // The cast from the created base pointer holds because the type was looked up from a live
        // component.
        std::unique_ptr<Component> owned(static_cast<Component*>(type->create().release()));
        Component* copy = owned.get();
        owned->SetEnabled(component->Enabled());
        to.AddComponent(std::move(owned));
        map.Add(*component, *copy);
        // Fields wait here until the whole tree is mapped; copied now, a reference to a later
        // sibling would still lead to the original.
        components.push_back({component.get(), copy, type});
    }
    for (const Transform* child : t.Children()) CloneTree(child->GetSceneObject(), scene, &to.GetTransform(), types, map, components);
    return to;
}

SceneObject& CopyInto(const SceneObject& original, Scene& scene, Transform* parent, const TypeRegistry& types,
                      const glm::vec3* position, const glm::quat* rotation) {
    if (const std::size_t size = SubtreeSize(original); scene.Objects().size() + size > Scene::kMaxObjects)
        throw Error("Cannot instantiate '" + original.Name() + "' (" + std::to_string(size) + " objects): the scene '" +
                    scene.Name() + "' would hold more than " + std::to_string(Scene::kMaxObjects) + " objects.");
    CopyMap map;
    std::vector<ComponentPair> components;
    SceneObject* root = nullptr;
    {
        Scene::HookHold hold(scene);
        try {
            root = &CloneTree(original, scene, parent, types, map, components);
            if (position) root->GetTransform().SetPosition(*position);
            if (rotation) root->GetTransform().SetRotation(*rotation);
            for (const ComponentPair& pair : components) pair.type->fields.CopyAll(*pair.from, *pair.to, map);
        } catch (...) {
            if (root) scene.DestroyNow(*root);
            throw;
        }
    }
    scene.AwakenSubtree(*root);
    return *root;
}

Scene& SceneFor(Runtime& runtime, Transform* parent) {
    // A parent decides the scene, so a copy never hangs under a transform of another scene.
    return parent ? parent->GetSceneObject().GetScene() : runtime.Scenes().Active();
}

}  // namespace

std::size_t SubtreeSize(const SceneObject& object) {
    // By a list rather than recursion: the depth is content's to choose.
    std::size_t count = 0;
    std::vector<const Transform*> open{&object.GetTransform()};
    while (!open.empty()) {
        const Transform* next = open.back();
        open.pop_back();
        ++count;
        for (const Transform* child : next->Children()) open.push_back(child);
    }
    return count;
}

SceneObject& Instantiate(const SceneObject& original, Scene& scene, Transform* parent, const TypeRegistry& types) {
    return CopyInto(original, scene, parent, types, nullptr, nullptr);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    Runtime& runtime = Runtime::Current();
    return CopyInto(original, SceneFor(runtime, parent), parent, runtime.Types(), nullptr, nullptr);
}

SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    Runtime& runtime = Runtime::Current();
    return CopyInto(original, SceneFor(runtime, parent), parent, runtime.Types(), &position, &rotation);
}

}  // namespace Engine
