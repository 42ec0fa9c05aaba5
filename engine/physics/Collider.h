#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

// What content may give a collider: sizes (negative ones are refused later, with the
// shape's own line) and offsets, both well inside what Bullet's broadphase can hold.
inline constexpr double kColliderSizeLimit = 1e5;
inline constexpr double kColliderOffsetLimit = 1e7;

class PhysicsWorld;
class Rigidbody;
class TypeBuilder;

namespace PhysicsDetail {
struct ColliderState;
class ShapeFactory;
}  // namespace PhysicsDetail

// An axis-aligned box in world space.
struct WorldBounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

// Base of the shapes that take part in physics. A collider takes part while it is enabled
// on an active object. It belongs to the nearest Rigidbody on its object or an ancestor;
// without one it is static geometry (moving its transform moves it, but it pushes
// nothing). A trigger reports overlaps instead of colliding. Its layer is its object's
// Layer(). The transform's scale at the moment the shape is built is applied; change
// scale, centre or size through the setters to rebuild it.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // The body this collider is part of (null for static geometry and outside play).
    Rigidbody* AttachedRigidbody() const;
    // Bounds of the shape where it is now; an empty box at the object's position while
    // the collider takes no part in physics.
    WorldBounds Bounds() const;
    // World placement of the shape: the transform's, moved by the scaled centre.
    glm::vec3 ShapePosition() const;
    glm::quat ShapeRotation() const;

    static void Describe(TypeBuilder& type);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // Rebuilds the shape if the collider takes part in physics now.
    void ShapeChanged();

    // Builds this collider's Bullet shape for the given world scale.
    virtual void BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const = 0;
    // Static triangle meshes never join a body.
    virtual bool CanJoinBody() const { return true; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    std::unique_ptr<PhysicsDetail::ColliderState> state_;

protected:
    bool isTrigger_ = false;
    glm::vec3 center_{0};
};

}  // namespace Engine
