/*
 * Answers for the other party of a contact through its checked reference. Each getter resolves the
 * reference anew and holds no object or body pointer, so a collider destroyed since the contact
 * gives null.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/core/SceneObject.h"

namespace Engine {

Collision::Collision(Collider* self, Collider* other, std::vector<ContactPoint> contacts, glm::vec3 relativeVelocity)
    : self_(self), other_(other), contacts_(std::move(contacts)), relativeVelocity_(relativeVelocity) {}

SceneObject* Collision::GetSceneObject() const {
    Collider* other = other_.Get();
    return other ? &other->GetSceneObject() : nullptr;
}

Rigidbody* Collision::GetRigidbody() const {
    Collider* other = other_.Get();
    return other ? other->AttachedRigidbody() : nullptr;
}

}  // namespace Engine
