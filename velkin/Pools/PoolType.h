#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

class PoolMember;

// One kind of pooled object: its template, how many to build up front and how long a
// spawned instance stays out. One asset per kind, referenced by whoever spawns it.
class PoolType : public Engine::Asset {
public:
    std::string poolName;
    Engine::Ref<PoolMember> prefab;  // a template whose root carries a PoolMember
    int size = 0;
    float lifetime = 1;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin
