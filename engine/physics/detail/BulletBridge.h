#pragma once

// Internal to engine_physics: the Bullet side of the components. Never included by a
// public header, so users of the physics layer do not see Bullet.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/detail/FiniteCheck.h"

namespace Engine {
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace Engine

namespace Engine::PhysicsDetail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

constexpr float kMinimumSize = 0.001f;
// The largest extent a shape may have (after its object's scale): Bullet's broadphase
// quantises bounds into a fixed grid and corrupts its tree on sizes near float's range.
constexpr float kMaximumSize = 1e5f;

// Which pairs are worth testing: contacts need a dynamic body on one side, trigger
// overlaps need a body (of either kind) on one side.
enum class Role { Static, Kinematic, Dynamic };

// The user pointer of every collision object of a world.
struct ObjectTag {
    Collider* collider = nullptr;  // the one collider the object stands for; null for a compound body
    Rigidbody* body = nullptr;     // the body the object is, or the one a trigger rides on
    Role role = Role::Static;
    bool trigger = false;
    bool empty = false;            // a body without colliders: meets nothing
};

inline ObjectTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<ObjectTag*>(object->getUserPointer()) : nullptr;
}

// Makes a collider's shape; the collider subclasses call one of these.
class ShapeFactory {
public:
    explicit ShapeFactory(const Collider& collider) : collider_(collider) {}

    // A positive size, or the minimum with an error-log line naming the collider.
    float Positive(float value, std::string_view field);
    // `value` if finite and at most kMaximumSize, else kMaximumSize with one error line.
    float Limited(float value);

    void Box(const glm::vec3& halfExtents);
    void Sphere(float radius);
    // `cylinder` is the length between the hemisphere centres.
    void Capsule(float radius, float cylinder, int axis);
    void Mesh(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices, const glm::vec3& scale);

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;

private:
    const Collider& collider_;
    bool reportedSize_ = false;
};

struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};

struct ColliderState {
    PhysicsWorld* world = nullptr;
    bool wanted = false;                        // enabled on an active object: should take part
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;       // the triangles a mesh shape points into
    std::unique_ptr<btCollisionObject> object;  // own object: static geometry, triggers, characters
    ObjectTag tag;
    Rigidbody* attachedTo = nullptr;            // part of that body's shape instead
    Pose lastPose;                              // shape placement last given to Bullet
    std::uint64_t seenVersion = ~0ull;          // the transform's world version at the last look
    int lastLayer = 0;
};

struct BodyState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    ObjectTag tag;
    std::vector<Collider*> colliders;
    Pose lastPose;                 // transform placement after the last step
    std::uint64_t seenVersion = ~0ull;  // the transform's world version at the last look (dynamic bodies)
    int lastLayer = 0;
    int depth = 0;                 // in the hierarchy: parents are written before children
    glm::vec3 stepVelocity{0};     // velocity before the step, for contact records
    bool written = false;          // the last step wrote the transform
    bool hasTargetPosition = false, hasTargetRotation = false;
    glm::vec3 targetPosition{0};
    glm::quat targetRotation{1, 0, 0, 0};
};

class JointFactory {
public:
    JointFactory(btRigidBody& a, btRigidBody* b, const btTransform& frameA, const btTransform& frameB)
        : a(a), b(b), frameA(frameA), frameB(frameB) {}
    btRigidBody& a;
    btRigidBody* b;           // null: tied to the world
    btTransform frameA, frameB;  // joint frames (x along the axis) in each body
    std::unique_ptr<btTypedConstraint> constraint;
};

struct JointState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
};

}  // namespace Engine::PhysicsDetail
