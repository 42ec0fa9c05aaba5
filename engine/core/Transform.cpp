#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

const std::string& Transform::Name() const { return owner_.Name(); }

std::size_t Transform::SiblingIndex() const {
    // A root is in no children_ list, so its place is looked up among the scene's root objects.
    if (!parent_) {
        const auto roots = owner_.GetScene().RootObjects();
        return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &owner_) - roots.begin());
    }
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Changed();
}

void Transform::UiMoved() const {
    const Transform* root = nullptr;
    for (const Transform* t = this; t; t = t->parent_)
        for (const auto& c : t->owner_.components_)
            if (c->Kinds() & kKindUiCanvas) {
                root = t;
                break;
            }
    // Under no canvas, it shapes no layout until it joins one, which is a change itself.
    if (root == this)
        owner_.GetScene().UiChanged();
    else if (root)
        ++root->owner_.uiVersion_;
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) throw Error("Cannot parent '" + Name() + "' under its own descendant '" + parent->Name() + "'.");
    // Leaving a UI tree or joining one changes its layout, in both scenes if it moves.
    if (inUi_ || (parent_ && parent_->inUi_)) UiMoved();
    if (parent && parent->inUi_) inUi_ = true;  // the end of this call tells the new canvas
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    DetachFromParent();
    if (parent) {
        Scene& target = parent->owner_.GetScene();
        if (&target != &owner_.GetScene()) target.Adopt(owner_.GetScene(), owner_);
        parent_ = parent;
        parent->children_.push_back(this);
        Changed();
    }
    if (keepWorldPlacement) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1);
        Changed();
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    owner_.RefreshActiveInHierarchy();
    if (inUi_) UiMoved();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    Changed();
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::toMat4(localRotation_);
    return glm::scale(m, localScale_);
}

const Transform::WorldCache& Transform::Refresh() const {
    WorldCache& w = world_;
    if (!parent_) {
        w.matrix = LocalMatrix();
        w.rotation = localRotation_;
        w.scale = localScale_;
    } else {
        const WorldCache& above = parent_->World();
        w.matrix = above.matrix * LocalMatrix();
        w.rotation = above.rotation * localRotation_;
        w.scale = above.scale * localScale_;
    }
    ++w.version;
    worldStale_ = false;
    return w;
}

void Transform::MarkStale() {
    worldStale_ = true;
    for (Transform* child : children_)
        if (!child->worldStale_) child->MarkStale();
}

glm::mat4 Transform::LocalToWorld() const { return World().matrix; }
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
    // Only the parent's matrix is needed, so this transform's own is not built. The 1 in the
    // fourth component lets the parent's translation count.
    return parent_ ? glm::vec3(parent_->World().matrix * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
    localPosition_ = parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1)) : position;
    Changed();
    if (inUi_) UiMoved();
}

glm::quat Transform::Rotation() const { return parent_ ? World().rotation : localRotation_; }

void Transform::SetRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
    Changed();
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::LossyScale() const { return parent_ ? World().scale : localScale_; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}

void Transform::Rotate(const glm::vec3& degrees) {
    localRotation_ = glm::normalize(localRotation_ * EulerToQuat(degrees));
    Changed();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - Position();
    // The squared length is compared, so the cutoff is a distance of 1e-6.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // Inverse of Y * X * Z: read the matrix of the rotation.
    const glm::mat3 m = glm::toMat3(glm::normalize(q));
    // m[col][row]. For R = Ry Rx Rz: row 1 col 2 = -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis and cannot be
    // told apart. Roll is set to 0 and yaw carries both: (90, 30, 10) comes back as (90, 20, 0),
    // the same rotation.
    if (sx > 0.99999f || sx < -0.99999f) {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Angles end up in 0 to below 360, so -30 becomes 330. Values within 1e-4 of 0 or 360
        // become exactly 0, which keeps rounding noise from reading as almost a full turn.
        if (degrees[i] < 0) degrees[i] += 360;
        if (degrees[i] >= 360) degrees[i] -= 360;
        if (std::abs(degrees[i]) < 1e-4f || std::abs(degrees[i] - 360) < 1e-4f) degrees[i] = 0;
    }
    return degrees;
}

glm::quat Transform::LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (glm::dot(direction, direction) < 1e-12f) return {1, 0, 0, 0};
    const glm::vec3 forward = glm::normalize(direction);
    // The order of the operands sets the handedness: up +Y and forward +Z give right +X.
    glm::vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking straight along `up`: any right-angle axis will do.
        right = glm::cross(glm::abs(forward.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), forward);
    }
    right = glm::normalize(right);
    // Up is rebuilt at right angles to the other two axes, so the `up` passed in need not be
    // perpendicular to the direction.
    const glm::vec3 newUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, newUp, forward)));
}

}  // namespace Engine
