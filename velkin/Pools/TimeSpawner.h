#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// Keeps spawning copies of one template at the scene root, at random intervals of game
// time, so slow motion slows the stream down with everything else.
class TimeSpawner : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::Transform> prefab;
    glm::vec2 _delayBetweenSpawns{0, 0};
    float _timeOfNextSpawn = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnUpdate() override;
};

}  // namespace Velkin::Gameplay
