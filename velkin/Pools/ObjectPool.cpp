/*
 * Builds a ring of inactive copies of one template and hands them out in turn. Init must run
 * before Spawn: it destroys the copies of an earlier ring and fills a new one under the pool's
 * object. Spawn then takes the front of the queue, puts it at the back and returns it active, with
 * any rigidbody at rest.
 */
#include "velkin/Pools/ObjectPool.h"

#include "engine/content/Instantiate.h"
#include "engine/core/ContentNumbers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin::Gameplay {

using Utilities::ActivationSugar;

void ObjectPool::Init(Engine::SceneObject* prefab, int size) {
    _prefab = Engine::Ref<Engine::SceneObject>(prefab);
    size = Engine::ContentCount(size, "ObjectPool size");
    _size = size;
    for (const auto& object : _reservedObjects)
        if (object) Engine::Destroy(*object);
    _reservedObjects.clear();
    // _prefab can also be set as a described field, so this flag is what tells Spawn that Init has
    // run.
    _ringBuilt = true;
    if (!prefab) return;
    for (int i = 0; i < size; ++i) {
        const Engine::Transform& source = prefab->GetTransform();
        Engine::SceneObject& copy = Engine::Instantiate(*prefab, source.Position(), source.Rotation(), &GetTransform());
        ActivationSugar::Off(&copy);
        _reservedObjects.emplace_back(copy);
    }
}

Engine::SceneObject& ObjectPool::Spawn() {
    if (_prefab.IsEmpty() || !_ringBuilt) throw Engine::Error("Object pool isn't initialized!");
    if (_reservedObjects.empty()) throw Engine::Error("The object pool on '" + Name() + "' holds no objects to hand out.");
    Engine::Ref<Engine::SceneObject> next = _reservedObjects.front();
    _reservedObjects.pop_front();
    // Requeued before the check below, so a destroyed copy fails only its own turn and the next
    // call moves on.
    _reservedObjects.push_back(next);
    if (next.IsEmpty()) throw Engine::Error("An object of the pool on '" + Name() + "' was destroyed.");
    ActivationSugar::On(next.Get());
    if (auto* body = next->GetComponent<Engine::Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    return *next;
}

void ObjectPool::Describe(Engine::TypeBuilder& type) {
    type.Field("_prefab", &ObjectPool::_prefab).Field("_size", &ObjectPool::_size);
}

}  // namespace Velkin::Gameplay
