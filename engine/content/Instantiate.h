#pragma once

#include "engine/core/SceneObject.h"

namespace Engine {

class Scene;
class TypeRegistry;

// Copies `original` and its subtree into `scene` (under `parent` when given). Every
// component is copied through its registered field description; references that point
// inside the copied subtree are redirected to the copies, others are kept. In a live
// scene the copies' OnCreated and OnEnabled run, all of them, before this returns.
// Throws Engine::Error when a component's type is not registered, or when the copy would
// take the scene past Scene::kMaxObjects (nothing is copied then).
SceneObject& Instantiate(const SceneObject& original, Scene& scene, Transform* parent, const TypeRegistry& types);

// `object` and every object below it.
std::size_t SubtreeSize(const SceneObject& object);

// Into the parent's scene, or the runtime's active scene; uses the runtime's registry.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);

}  // namespace Engine
