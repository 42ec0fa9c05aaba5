#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
// The record reads its collider handles inline, so it needs the full type.
#include "engine/physics/Collider.h"

namespace Engine {

class Rigidbody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};    // points away from the other collider, towards the receiver
    float separation = 0;   // negative while the shapes overlap
};

// What a collision hook receives: the other party of the contact, seen from the side that
// receives it. The parties are held by checked references, so a record stays safe to read
// when a hook destroys one of them; the getters then answer null.
class Collision {
public:
    Collision() = default;
    Collision(Collider* self, Collider* other, std::vector<ContactPoint> contacts, glm::vec3 relativeVelocity);

    Collider* GetCollider() const { return other_.Get(); }      // the other collider
    SceneObject* GetSceneObject() const;                         // the other collider's object
    Rigidbody* GetRigidbody() const;                             // the other collider's body, if any
    Collider* ThisCollider() const { return self_.Get(); }
    const std::vector<ContactPoint>& Contacts() const { return contacts_; }
    // The other party's velocity minus the receiver's, as they met.
    glm::vec3 RelativeVelocity() const { return relativeVelocity_; }

private:
    Ref<Collider> self_;
    Ref<Collider> other_;
    std::vector<ContactPoint> contacts_;
    glm::vec3 relativeVelocity_{0};
};

}  // namespace Engine
