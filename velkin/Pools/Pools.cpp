/*
 * Implements two pooling schemes and the timer that one of them relies on. In the first, PoolHub
 * finds or makes the Pool for a PoolType, Pool lends out an idle PoolMember, and the member's
 * routine gives it back after the type's lifetime. In the second, ObjectPool rotates through a
 * fixed ring with no return step, so a copy can be handed out again while still in use. Both build
 * their copies inactive under their own object and activate them on Spawn.
 */
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/DeveloperConsole.h"
#include "velkin/Pools/ObjectPool.h"
#include "velkin/Pools/Pool.h"
#include "velkin/Pools/PoolHub.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin {

using Utilities::ActivationSugar;

void PoolType::Describe(Engine::TypeBuilder& type) {
    type.Field("poolName", &PoolType::poolName).Field("prefab", &PoolType::prefab).Field("size", &PoolType::size)
        .Field("lifetime", &PoolType::lifetime);
}

// ---------------------------------------------------------------- PoolMember

void PoolMember::HideAfter(Pool& pool, float delay) {
    // Without this stop an earlier timer would still run out and cut the new delay short.
    if (_isHiding) StopRoutine(_hideRoutine);
    _hideRoutine = StartRoutine(Hide(Engine::Ref<Pool>(pool), delay));
}

Engine::Routine PoolMember::Hide(Engine::Ref<Pool> pool, float delay) {
    _isHiding = true;
    co_await Engine::WaitSeconds{delay};
    // Cleared before the handover, so the next HideAfter does not try to stop a routine that has
    // run its course.
    _isHiding = false;
    // The pool may be gone after the wait; the handle then gives null and the instance is left as
    // it is.
    if (Pool* owner = pool.Get()) owner->HideEffect(*this);
}

// ---------------------------------------------------------------- Pool

PoolType& Pool::Kind() const {
    if (_poolType.IsEmpty()) throw Engine::Error("The pool on '" + Name() + "' has no pool type.");
    return *_poolType;
}

void Pool::Init(PoolType* t) {
    if (t) _poolType = Engine::Ref<PoolType>(t);
    FillPoolWithEmpties();
}

void Pool::FillPoolWithEmpties() {
    // Kind() throws here, before a single copy is built, when no type is set. The queue is not
    // emptied first, so a second Init adds another full set.
    for (int i = 0, n = Kind().size; i < n; ++i) SpawnPoolMember();
}

void Pool::SpawnPoolMember() {
    PoolType& kind = Kind();
    if (kind.prefab.IsEmpty()) throw Engine::Error("The pool type '" + kind.Name() + "' has no template.");
    Engine::SceneObject& copy = Engine::Instantiate(kind.prefab->GetSceneObject(), GetTransform().Position(),
                                                    glm::quat(1, 0, 0, 0), &GetTransform());
    ActivationSugar::Off(&copy);
    _instances.emplace_back(copy.GetComponent<PoolMember>());
}

Engine::SceneObject& Pool::Spawn(const glm::vec3& position) {
    // Instances destroyed by someone else are dropped rather than handed out.
    while (!_instances.empty() && _instances.front().IsEmpty()) _instances.pop_front();
    if (_instances.empty()) SpawnPoolMember();
    PoolMember& member = *_instances.front();
    _instances.pop_front();
    member.GetTransform().SetPosition(position);
    ActivationSugar::On(&member.GetSceneObject());
    member.HideAfter(*this, Kind().lifetime);
    return member.GetSceneObject();
}

void Pool::HideEffect(PoolMember& effectToHide) {
    ActivationSugar::Off(&effectToHide.GetSceneObject());
    _instances.emplace_back(&effectToHide);
}

void Pool::OnUpdate() {
    // Kind() would throw on every update of a pool without a type, so the handle itself is tested.
    if (_poolType.IsEmpty()) return;
    auto* console = Engine::Runtime::Current().FindService<Engine::DeveloperConsole>();
    if (!console) return;
    int idle = 0;
    for (const auto& member : _instances)
        if (member && !member->GetSceneObject().ActiveSelf()) ++idle;
    console->Watch("Pool objects affected", std::to_string(idle) + " / " + std::to_string(_poolType->size));
}

// ---------------------------------------------------------------- PoolHub

void PoolHub::OnCreated() {
    for (const auto& pool : _manualPools)
        if (pool) pool->Init(nullptr);
}

Engine::SceneObject& PoolHub::Spawn(PoolType& t, const glm::vec3& position) {
    const Engine::Ref<PoolType> key(t);
    if (!_pools.count(key)) {
        _poolTypes.push_back(key);
        CreatePool(t);
    }
    return _pools.at(key)->Spawn(position);
}

void PoolHub::CreatePool(PoolType& poolType) {
    const Engine::Ref<PoolType> key(poolType);
    if (_pools.count(key)) return;
    Engine::SceneObject& object = GetSceneObject().GetScene().CreateObject(poolType.poolName);
    object.GetTransform().SetLocalPosition({0, 0, 0});
    object.GetTransform().SetParent(&GetTransform(), true);
    Pool& pool = object.AddComponent<Pool>();
    pool.Init(&poolType);
    // Entered only after Init returns, so if Init throws, the map holds no half-filled pool.
    _pools.emplace(key, Engine::Ref<Pool>(pool));
}

// ---------------------------------------------------------------- ObjectPool

namespace Gameplay {

void ObjectPool::Init(Engine::SceneObject* prefab, int size) {
    _prefab = Engine::Ref<Engine::SceneObject>(prefab);
    _size = size;
    // Copies still in use are destroyed too, since the ring holds each one whether it is out or
    // not.
    for (const auto& object : _reservedObjects)
        if (object) Engine::Destroy(*object);
    _reservedObjects.clear();
    _ringBuilt = true;
    if (!prefab) return;
    for (int i = 0; i < size; ++i) {
        const Engine::Transform& source = prefab->GetTransform();
        Engine::SceneObject& copy = Engine::Instantiate(*prefab, source.Position(), source.Rotation(), &GetTransform());
        ActivationSugar::Off(&copy);
        _reservedObjects.emplace_back(copy);
    }
}

// With copies A, B and C the results run A, B, C, A. The fourth call returns A with any rigidbody
// stopped but its position untouched, so the caller has to place it.
Engine::SceneObject& ObjectPool::Spawn() {
    if (_prefab.IsEmpty() || !_ringBuilt) throw Engine::Error("Object pool isn't initialized!");
    if (_reservedObjects.empty()) throw Engine::Error("The object pool on '" + Name() + "' holds no objects to hand out.");
    Engine::Ref<Engine::SceneObject> next = _reservedObjects.front();
    _reservedObjects.pop_front();
    _reservedObjects.push_back(next);
    if (next.IsEmpty()) throw Engine::Error("An object of the pool on '" + Name() + "' was destroyed.");
    ActivationSugar::On(next.Get());
    if (auto* body = next->GetComponent<Engine::Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    return *next;
}

}  // namespace Gameplay
}  // namespace Velkin
