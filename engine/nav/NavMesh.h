#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/nav/NavAreas.h"
#include "engine/nav/NavMeshSettings.h"

namespace Engine {

class NavMeshAgent;

namespace NavDetail {
struct MeshState;
struct Access;
}  // namespace NavDetail

// One triangle soup the mesh is built from: world positions, three indices a triangle,
// and per triangle its area (-1: blocks but is not walkable).
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;

    void AddBox(const glm::vec3 corners[8], int area);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, int area);
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// A straight-line path along the mesh: its corners from start to end. `complete` is
// false when the end could not be reached and the path stops at the nearest point that can.
struct NavPath {
    std::vector<glm::vec3> corners;
    bool complete = false;
    float Length() const;
};

struct NavHit {
    glm::vec3 position{0};
    float distance = 0;
};

// The navigation mesh of one scene, with its agents' crowd. Built on first use from the
// scene's static colliders (colliders without a Rigidbody, not triggers, not character
// controllers) and rebuilt only by Build(). Queries before a successful build find nothing.
class NavMesh final : public SceneExtension {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Builds from the scene's colliders with the given settings (the content's
    // NavMeshSettings, else the defaults). Agents already on the old mesh are placed on
    // the new one. False when there is nothing walkable; the mesh is empty then.
    bool Build();
    bool Build(const NavMeshConfig& settings);
    bool Build(const NavGeometry& geometry, const NavMeshConfig& settings);
    // Builds once, when nothing has been built yet (or there was nothing to build from).
    void EnsureBuilt();
    bool HasMesh() const;
    const NavMeshConfig& Settings() const { return settings_; }

    static NavGeometry CollectGeometry(const Scene& scene);

    // The nearest point of the mesh within `maxDistance` of `position`.
    std::optional<NavHit> SamplePosition(const glm::vec3& position, float maxDistance,
                                         std::uint32_t areaMask = NavAreas::kAllAreas) const;
    // The path from `from` to the reachable point nearest `to`; empty when either end is
    // off the mesh.
    NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to,
                          std::uint32_t areaMask = NavAreas::kAllAreas) const;
    // Every edge of the mesh's polygons, for debug drawing.
    std::vector<std::pair<glm::vec3, glm::vec3>> Edges() const;
    // The corners each agent steers by next, from its position on.
    std::vector<std::vector<glm::vec3>> AgentPaths() const;

    // Moves the crowd on by `dt` seconds and places the agents' objects.
    void Update(float dt);
    int AgentCount() const;

private:
    friend class NavMeshAgent;
    friend struct NavDetail::Access;
    // The crowd slot of an agent newly placed at `position`, or -1 when it is off the mesh.
    int AddAgent(NavMeshAgent& agent, const glm::vec3& position);
    void RemoveAgent(int slot);
    // Sends an agent to the reachable point nearest `target` and returns that point.
    std::optional<glm::vec3> RequestMove(int slot, const glm::vec3& target, std::uint32_t areaMask);
    void StopMoving(int slot);

    Scene& scene_;
    NavMeshConfig settings_;
    bool built_ = false;
    std::unique_ptr<NavDetail::MeshState> state_;
    std::vector<NavMeshAgent*> agents_;  // by crowd slot; agents remove themselves before they die
};

}  // namespace Engine
