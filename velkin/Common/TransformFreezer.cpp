#include "velkin/Common/TransformFreezer.h"

#include "engine/core/Transform.h"

namespace Velkin::Common {

void TransformFreezer::OnCreated() {
    initialPosition = GetTransform().Position();
    initialRotation = GetTransform().Rotation();
}

void TransformFreezer::HandlePosition() {
    const glm::vec3 now = GetTransform().Position();
    GetTransform().SetPosition({freezeX ? initialPosition.x : now.x, freezeY ? initialPosition.y : now.y,
                                freezeZ ? initialPosition.z : now.z});
}

void TransformFreezer::HandleRotation() {
    if (freezeRotation) GetTransform().SetRotation(initialRotation);
}

}  // namespace Velkin::Common
