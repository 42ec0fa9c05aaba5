#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Data for placing templates by hand while laying a level out; nothing happens in play.
class PrefabPlacer : public Utilities::SmartScript {
public:
    const std::vector<Engine::Ref<Engine::SceneObject>>& Prefabs() const { return _prefabs; }
    const glm::vec3& Offset() const { return _offset; }

    static void Describe(Engine::TypeBuilder& type);

private:
    std::vector<Engine::Ref<Engine::SceneObject>> _prefabs;
    glm::vec3 _offset{0.0f};
};

}  // namespace Velkin
