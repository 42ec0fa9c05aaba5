/*
 * Records an object's world position and rotation at creation and writes the frozen parts back on
 * each update. Movement made in between is undone at the next update, not prevented.
 */
#include "velkin/Common/TransformFreezer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Common {

void TransformFreezer::OnCreated() {
    initialPosition = GetTransform().Position();
    initialRotation = GetTransform().Rotation();
}

void TransformFreezer::HandlePosition() {
    // Free axes are written back with their current value: with just freezeY set, a start at
    // height 2 and a present position of (5, 7, 1) give (5, 2, 1).
    const glm::vec3 now = GetTransform().Position();
    GetTransform().SetPosition({freezeX ? initialPosition.x : now.x, freezeY ? initialPosition.y : now.y,
                                freezeZ ? initialPosition.z : now.z});
}

void TransformFreezer::HandleRotation() {
    if (freezeRotation) GetTransform().SetRotation(initialRotation);
}

void TransformFreezer::Describe(Engine::TypeBuilder& type) {
    type.Field("freezeX", &TransformFreezer::freezeX)
        .Field("freezeY", &TransformFreezer::freezeY)
        .Field("freezeZ", &TransformFreezer::freezeZ)
        .Field("freezeRotation", &TransformFreezer::freezeRotation);
}

}  // namespace Velkin::Common
