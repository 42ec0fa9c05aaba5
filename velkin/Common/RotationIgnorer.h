#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Leaves its parent at start but keeps following the former parent's position, with the
// old local offset applied along world axes: the parent's turning and scaling no longer
// carry it along (a shadow blob under a tumbling crate).
class RotationIgnorer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Ref<Engine::Transform> _target;
    glm::vec3 _originalSwift{0};
};

}  // namespace Velkin
