#pragma once

#include <deque>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Pools/ISpawner.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// A fixed ring of copies handed out in strict rotation: after `size` spawns the first copy
// comes round again, in use or not.
class ObjectPool : public Utilities::SmartScript, public ISpawner {
public:
    Engine::Ref<Engine::SceneObject> _prefab;
    int _size = 0;

    void Init(Engine::SceneObject* prefab, int size);
    Engine::SceneObject& Spawn() override;

    static void Describe(Engine::TypeBuilder& type);

private:
    bool _ringBuilt = false;
    std::deque<Engine::Ref<Engine::SceneObject>> _reservedObjects;
};

}  // namespace Velkin::Gameplay
