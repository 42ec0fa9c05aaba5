#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavAreas.h"

namespace Engine {

class NavMesh;
class TypeBuilder;

// Walks its scene object over the scene's navigation mesh to a destination, steering
// around the other agents. It joins the mesh when enabled, at the object's position
// (it must be near the mesh), and leaves it when disabled, forgetting its destination;
// the NavMeshService moves the
// object every frame in game time. Off the mesh, or in a scene without one, it writes one
// error line naming its object and stays where it is.
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;          // top speed, units per second
    float acceleration = 8;      // units per second squared
    float angularSpeed = 120;    // turning towards the walking direction, degrees per second
    float stoppingDistance = 0;  // stops this far from the destination
    float radius = 0.5f;         // for avoiding other agents
    float height = 2;
    int areaMask = static_cast<int>(NavAreas::kAllAreas);
    bool isStopped = false;      // keeps the path but stands still

    static void Describe(TypeBuilder& type);

    // Walks to the reachable point nearest `target`. False (and nothing changes) when the
    // agent is not on a mesh or no point of the mesh is near the target.
    bool SetDestination(const glm::vec3& target);
    void ResetPath();
    // Puts the agent at the mesh point nearest `position`, dropping its path.
    bool Warp(const glm::vec3& position);

    bool IsOnNavMesh() const { return slot_ >= 0; }
    bool HasPath() const { return destination_.has_value(); }
    // The point it walks to: the reachable point nearest what was asked for.
    glm::vec3 Destination() const;
    // Along the path to the destination; 0 without one.
    float RemainingDistance() const { return remaining_; }
    glm::vec3 Velocity() const { return velocity_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class NavMesh;
    // Called by the mesh after each crowd step with the agent's new state.
    void Moved(const glm::vec3& position, const glm::vec3& velocity, float remaining, float dt);
    void Detached() { slot_ = -1; }
    // Joins the scene's mesh at the object's position, keeping the destination it had.
    void Join();
    NavMesh* Mesh() const;
    void ReportOffMesh(const char* why);

    int slot_ = -1;
    std::optional<glm::vec3> destination_;
    float remaining_ = 0;
    glm::vec3 velocity_{0};
    bool reported_ = false;
    bool stoppedApplied_ = false;
};

}  // namespace Engine
