#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace Engine {

void NavMeshAgent::Describe(TypeBuilder& type) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Range(0, kNavAgentSizeLimit)
        .Field("height", &NavMeshAgent::height)
        .Range(0, kNavAgentSizeLimit)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("isStopped", &NavMeshAgent::isStopped);
}

// Can run a whole mesh build through EnsureBuilt, so the methods that only need a mesh already in
// use call FindExtension instead.
NavMesh* NavMeshAgent::Mesh() const {
    Scene& scene = GetSceneObject().GetScene();
    if (!scene.IsLive()) return nullptr;
    NavMesh& mesh = scene.Extension<NavMesh>();
    mesh.EnsureBuilt();
    return &mesh;
}

// Nothing here clears reported_, so of the two reasons only the first one met is logged.
void NavMeshAgent::ReportOffMesh(const char* why) {
    if (reported_) return;
    reported_ = true;
    Log::Error("NavMeshAgent on '" + GetSceneObject().Name() + "' " + why + "; it stays where it is.");
}

void NavMeshAgent::OnEnabled() { Join(); }

void NavMeshAgent::Join() {
    // A second AddAgent would overwrite slot_ and lose the number needed to remove the first
    // agent.
    if (slot_ >= 0) return;
    NavMesh* mesh = Mesh();
    if (!mesh) return;
    if (!mesh->HasMesh()) {
        ReportOffMesh("is in a scene without a navigation mesh");
        return;
    }
    slot_ = mesh->AddAgent(*this, GetTransform().Position());
    if (slot_ < 0) {
        ReportOffMesh("is not close enough to the navigation mesh");
        return;
    }
    stoppedApplied_ = false;
    velocity_ = glm::vec3(0);
    // A destination is still here only if the slot was lost through Detached(), as OnDisabled and
    // Warp clear it. It is copied out before reset() ends its life; if SetDestination then fails,
    // the agent is left without a path.
    if (destination_) {
        const glm::vec3 wanted = *destination_;
        destination_.reset();
        SetDestination(wanted);
    }
}

void NavMeshAgent::OnDisabled() {
    if (slot_ >= 0)
        if (NavMesh* mesh = GetSceneObject().GetScene().FindExtension<NavMesh>()) mesh->RemoveAgent(slot_);
    // Cleared only after RemoveAgent, which needs the old number.
    slot_ = -1;
    velocity_ = glm::vec3(0);
    // Switched off, it forgets where it was going: switched on again it stands until sent.
    destination_.reset();
    remaining_ = 0;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (slot_ < 0 || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    NavMesh* mesh = GetSceneObject().GetScene().FindExtension<NavMesh>();
    if (!mesh) return false;
    const auto reachable = mesh->RequestMove(slot_, target, static_cast<std::uint32_t>(areaMask));
    if (!reachable) return false;
    // Stores the point the mesh answered with, which can differ from the target. The failing
    // returns above come before any write, so an earlier destination stays in force.
    destination_ = *reachable;
    stoppedApplied_ = false;
    // Until the path is planned (in the next step) the straight line stands in for it.
    remaining_ = glm::distance(GetTransform().Position(), *reachable);
    return true;
}

void NavMeshAgent::ResetPath() {
    // Cleared even when off the mesh, so that a later Join has nothing to resume.
    destination_.reset();
    remaining_ = 0;
    if (slot_ >= 0)
        if (NavMesh* mesh = GetSceneObject().GetScene().FindExtension<NavMesh>()) mesh->StopMoving(slot_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavMesh* mesh = Mesh();
    if (!mesh || !mesh->HasMesh()) return false;
    // Searches within twice the radius but at least 1 unit: radius 0.5 gives 1, radius 0.8 gives
    // 1.6. The old slot is given up only after a hit, so a failed warp leaves the agent walking as
    // before.
    const auto hit = mesh->SamplePosition(position, std::max(radius * 2, 1.0f));
    if (!hit) return false;
    if (slot_ >= 0) mesh->RemoveAgent(slot_);
    slot_ = -1;
    destination_.reset();
    remaining_ = 0;
    // Must come before Join, which adds the agent at the transform's position.
    GetTransform().SetPosition(hit->position);
    Join();
    return slot_ >= 0;
}

glm::vec3 NavMeshAgent::Destination() const { return destination_ ? *destination_ : GetTransform().Position(); }

void NavMeshAgent::Moved(const glm::vec3& position, const glm::vec3& velocity, float remaining, float dt) {
    velocity_ = velocity;
    remaining_ = remaining;
    Transform& transform = GetTransform();
    transform.SetPosition(position);
    // Turns towards where it walks, level, at most angularSpeed degrees this step.
    const glm::vec3 flat(velocity.x, 0, velocity.z);
    // Below 0.01 units per second on the level the facing is kept, as normalizing a zero vector
    // would give NaN.
    if (glm::dot(flat, flat) < 1e-4f) return;
    const glm::quat want = Transform::LookRotation(glm::normalize(flat));
    const glm::quat have = transform.Rotation();
    // A quaternion and its negative are the same rotation, so abs picks the shorter turn; min
    // keeps rounding from pushing acos out of its domain.
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(have, want)));
    const float angle = glm::degrees(2 * std::acos(cosHalf));
    const float step = std::max(angularSpeed, 0.0f) * dt;
    // At 120 degrees per second and dt 0.02 the step is 2.4 degrees, so a 90 degree turn slerps by
    // 2.4 / 90. The 1e-3 test avoids dividing by a zero angle.
    transform.SetRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(have, want, step / angle));
}

}  // namespace Engine
