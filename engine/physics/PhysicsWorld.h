#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace Engine {

class CharacterController;
class Collider;
class Joint;
class LayerTable;
class Rigidbody;
class PhysicsWorld;

namespace PhysicsDetail {
const btDiscreteDynamicsWorld& BulletWorldOf(const PhysicsWorld& world);
}  // namespace PhysicsDetail

// The simulation of one scene, hung on it as an extension: its bodies, colliders and
// joints, the contacts between them and the queries over them. The physics service steps
// it in the fixed step.
class PhysicsWorld final : public SceneExtension {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& GetScene() const;
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // One step of `seconds`: transforms in, simulate, transforms out, contact hooks.
    void Step(float seconds);

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask = LayerMask::All(),
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // Colliders whose shapes overlap the sphere, each once.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                         QueryTriggers triggers = QueryTriggers::Collide) const;

    // What takes part now (tests and tools).
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    std::size_t ContactCount() const;

    // Used by the components.
    void AddCollider(Collider& collider);
    // Without hooks: no end-of-contact hooks run and nothing is re-added (teardown).
    void RemoveCollider(Collider& collider, bool hooks = true);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body, bool hooks = true);
    void BodySettingsChanged(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    // Sweeps the controller's capsule by `displacement` with sliding; returns whether it
    // hit anything and whether any hit was ground.
    struct MoveResult {
        bool hit = false;
        bool grounded = false;
    };
    MoveResult MoveCharacter(CharacterController& controller, const glm::vec3& displacement);
    // No end-of-contact hooks while the scene is being unloaded.
    void BeginUnload();

    struct Impl;

private:
    friend const btDiscreteDynamicsWorld& PhysicsDetail::BulletWorldOf(const PhysicsWorld& world);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
