#include "velkin/Utilities/TransformSugar.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Velkin::Utilities {

std::vector<Engine::Transform*> TransformSugar::GetChildTransforms(const Engine::Transform& target) {
    return target.Children();
}

Engine::Transform* TransformSugar::GetLastChild(const Engine::Transform& target) {
    return target.ChildCount() == 0 ? nullptr : target.Children().back();
}

void TransformSugar::ClearChildren(Engine::Transform& target) {
    // Destroying a child edits the list being walked, so walk a copy.
    for (Engine::Transform* child : GetChildTransforms(target)) Engine::DestroyImmediate(child->GetSceneObject());
}

}  // namespace Velkin::Utilities
