#pragma once

#include <deque>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Pools/PoolMember.h"
#include "velkin/Pools/PoolType.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// The idle instances of one kind, deactivated children of the pool's object, handed out
// first in, first out. An empty pool grows by one instance; it never shrinks.
class Pool : public Utilities::SmartScript {
public:
    Engine::Ref<PoolType> _poolType;

    // Takes `t` as the kind unless it is empty, then builds the kind's `size` instances.
    void Init(PoolType* t);
    Engine::SceneObject& Spawn(const glm::vec3& position);
    void HideEffect(PoolMember& effectToHide);

    std::size_t IdleCount() const { return _instances.size(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnUpdate() override;

private:
    void FillPoolWithEmpties();
    void SpawnPoolMember();
    PoolType& Kind() const;

    std::deque<Engine::Ref<PoolMember>> _instances;
};

}  // namespace Velkin
