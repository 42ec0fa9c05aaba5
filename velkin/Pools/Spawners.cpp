/*
 * Makes copies for two spawners that differ in where their templates come from: CloneSpawner
 * collects its children at start, while PrefabSpawner uses a list set as a described field. Both
 * pass their list to CopyRandomUnder, which picks one and places an unrotated copy under the
 * spawner.
 */
#include "engine/content/Instantiate.h"
#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Pools/CloneSpawner.h"
#include "velkin/Pools/PrefabSpawner.h"
#include "velkin/Pools/SpawnerCopy.h"
#include "velkin/Utilities/EnumerableSugar.h"

namespace Velkin::Gameplay {

Engine::SceneObject& CopyRandomUnder(const std::vector<Engine::Ref<Engine::SceneObject>>& templates,
                                     Engine::Transform& spawner) {
    const Engine::Ref<Engine::SceneObject>& picked = Utilities::EnumerableSugar::GetRandomElement(templates);
    Engine::SceneObject* original = picked.Get();
    // A destroyed template keeps its slot in the list, so the pick can land on it.
    if (!original) throw Engine::Error("The template picked by the spawner on '" + spawner.GetSceneObject().Name() +
                                       "' was destroyed.");
    return Engine::Instantiate(*original, spawner.Position(), glm::quat(1, 0, 0, 0), &spawner);
}

void CloneSpawner::OnStart() {
    const auto& children = GetTransform().Children();
    if (children.empty()) throw Engine::Error("No children in spawner!");
    // Taken once at start, so copies that Spawn later adds under the same parent do not become
    // templates.
    for (Engine::Transform* child : children) _prefabs.emplace_back(child->GetSceneObject());
}

Engine::SceneObject& CloneSpawner::Spawn() { return CopyRandomUnder(_prefabs, GetTransform()); }

}  // namespace Velkin::Gameplay

namespace Velkin {

Engine::SceneObject& PrefabSpawner::Spawn() { return Gameplay::CopyRandomUnder(_prefabs, GetTransform()); }

void PrefabSpawner::Describe(Engine::TypeBuilder& type) { type.Field("_prefabs", &PrefabSpawner::_prefabs); }

}  // namespace Velkin
