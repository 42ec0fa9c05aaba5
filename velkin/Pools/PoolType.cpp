/*
 * Names the fields of a pool kind for the type registry, the values Pool and PoolHub build and
 * spawn from.
 */
#include "velkin/Pools/PoolType.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Pools/PoolMember.h"


namespace Velkin {

void PoolType::Describe(Engine::TypeBuilder& type) {
    type.Field("poolName", &PoolType::poolName).Field("prefab", &PoolType::prefab).Field("size", &PoolType::size)
        .Field("lifetime", &PoolType::lifetime);
}

}  // namespace Velkin
