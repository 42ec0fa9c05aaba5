#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class SceneObject;

// Placement of a scene object: local position, rotation and scale relative to its
// parent. The world is left-handed with +Y up, +Z forward and +X right; Euler angles
// are degrees applied Z, then X, then Y.
class Transform final : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& GetSceneObject() const { return owner_; }
    const std::string& Name() const override;

    // Hierarchy. Re-parenting keeps the world placement unless asked not to; a parent
    // in another scene moves this object (and its subtree) into that scene.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool keepWorldPlacement = true);
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Transform& Child(std::size_t index) const { return *children_.at(index); }
    std::size_t SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& Root();

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        Changed();
        if (inUi_) UiMoved();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation) {
        localRotation_ = glm::normalize(rotation);
        Changed();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        Changed();
        if (inUi_) UiMoved();
    }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, exact only without rotated non-uniform parents.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Changes whenever the world placement may have: this transform, an ancestor or the
    // parent changed. Equal readings mean the same Position, Rotation and LocalToWorld.
    std::uint64_t WorldVersion() const { return World().version; }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(Rotation()) * world; }

    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Turns about the object's own axes by Euler degrees.
    void Rotate(const glm::vec3& degrees);
    // Points Forward() at `target`; no change when the target is the object's own position.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);
    // Rotation whose Forward() is `direction`; identity for a zero direction.
    static glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

private:
    friend class SceneObject;
    friend class Scene;
    void DetachFromParent();

    // The world placement is worked out when first asked and kept until this transform,
    // an ancestor or the parent changes. A change marks the subtree stale at once, so a
    // reading of a placement that has not moved is one test, not a walk up the chain;
    // the marking stops at a transform already stale, whose subtree is stale too (a
    // transform is only worked out after its parent). Same formulas, same bits.
    struct WorldCache {
        glm::mat4 matrix{1};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        std::uint64_t version = 0;  // rises each time it is worked out
    };
    const WorldCache& World() const { return worldStale_ ? Refresh() : world_; }
    const WorldCache& Refresh() const;
    void Changed() {
        if (!worldStale_) MarkStale();
    }
    void MarkStale();
    // UI ignores rotation; position and scale lay it out (world-space canvases follow
    // WorldVersion instead).
    void UiMoved() const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable WorldCache world_;
    mutable bool worldStale_ = true;
    bool inUi_ = false;  // see SceneObject::InUi
};

}  // namespace Engine
