#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/nav/NavMeshAgent.h"
#include "velkin/Utilities/SmartScript.h"

// Patrols its waypoints in order, round and round, on its navigation agent; gatherers
// flee from it.
class Beast : public Velkin::Utilities::SmartScript {
public:
    std::vector<Engine::Ref<Engine::Transform>> _destinations;

    int Index() const { return _index; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override { _navMeshAgent = Engine::Ref<Engine::NavMeshAgent>(Get<Engine::NavMeshAgent>()); }
    void OnUpdate() override;

private:
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    int _index = 0;
};
