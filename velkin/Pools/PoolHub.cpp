/*
 * Routes each spawn request to the pool of its kind, making that pool on the first request.
 * Hand-placed pools are filled at creation but not entered in the map, so Spawn does not draw on
 * them.
 */
#include "velkin/Pools/PoolHub.h"

#include "engine/core/TypeRegistry.h"


namespace Velkin {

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
    // CreatePool has either added the entry or thrown by now, so the lookup finds it.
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
    _pools.emplace(key, Engine::Ref<Pool>(pool));
}

void PoolHub::Describe(Engine::TypeBuilder& type) { type.Field("_manualPools", &PoolHub::_manualPools); }

}  // namespace Velkin
