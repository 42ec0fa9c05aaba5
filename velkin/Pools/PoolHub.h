#pragma once

#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Pools/Pool.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// The scene's pools: hand-placed ones are filled when the hub is created, and one more
// pool per kind is made under the hub the first time that kind is spawned.
class PoolHub : public Utilities::SmartScript, public Utilities::ILazy {
public:
    std::vector<Engine::Ref<Pool>> _manualPools;

    Engine::SceneObject& Spawn(PoolType& t, const glm::vec3& position);
    const std::vector<Engine::Ref<PoolType>>& PoolTypes() const { return _poolTypes; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;

private:
    void CreatePool(PoolType& poolType);

    std::vector<Engine::Ref<PoolType>> _poolTypes;
    std::unordered_map<Engine::Ref<PoolType>, Engine::Ref<Pool>> _pools;
};

}  // namespace Velkin
