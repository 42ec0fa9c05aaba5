/*
 * Moves an object after a target transform, either at once or through a damped spring. Setting the
 * target fixes the world offset, and each chosen update adds it to the target's position, picks
 * the followed axes, smooths the step and writes the result. The spring's velocity is kept between
 * updates, so Hook should run once per frame step.
 */
#include "velkin/Common/TransformHook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Common {

namespace {

// Critically damped spring toward `target` (the closed form of Game Programming Gems 4,
// "Critically Damped Ease-In/Ease-Out Smoothing"): reaches the target in about
// `smoothTime` seconds without overshooting it.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime, float dt) {
    // The floor keeps the division for omega finite when smoothTime is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Polynomial approximation of exp(-x). For smoothTime 0.5 and dt 0.02, omega is 4, x is 0.08
    // and decay about 0.923; from rest at 0 toward 10, the first step reaches about 0.03.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = target + (change + temp) * decay;
    // Never step past the target.
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        // With result already set to the target this yields zero, so the follower stops there.
        velocity = (result - target) / dt;
    }
    return result;
}

// An axis entry is a switch, not a weight: 0.995 follows, 0.5 does not follow at all.
bool Follows(float axis) { return std::fabs(axis - 1.0f) <= 0.01f; }

}  // namespace

void TransformHook::Describe(Engine::TypeBuilder& type) {
    type.Field("target", &TransformHook::target)
        .Field("hookRotation", &TransformHook::hookRotation)
        .Field("deattachParentOnStart", &TransformHook::deattachParentOnStart)
        .Field("useInitialSwift", &TransformHook::useInitialSwift)
        .Field("destroyOnParentNull", &TransformHook::destroyOnParentNull)
        .Field("_followAxes", &TransformHook::_followAxes)
        .Field("followSmoothness", &TransformHook::followSmoothness)
        .Field("_isEditor", &TransformHook::_isEditor)
        .Field("_updateType", &TransformHook::_updateType);
}

// Passes the authored target through SetTarget so that unparenting and offset measuring happen for
// it too.
void TransformHook::OnStart() { SetTarget(target.Get()); }

void TransformHook::SetTarget(Engine::Transform* value) {
    if (!value) return;
    target = value;
    Engine::Transform& self = GetTransform();
    if (deattachParentOnStart) self.SetParent(nullptr, true);
    // World positions are used, so a follower at height 3 over a target at height 1 keeps 2,
    // however the target turns.
    if (useInitialSwift) _initialSwift = self.Position() - value->Position();
}

void TransformHook::Hook() {
    if (!Enabled()) return;
    Engine::Transform* followed = target.Get();
    if (!followed) {
        if (destroyOnParentNull) Engine::Destroy(GetSceneObject());
        return;
    }
    Engine::Transform& self = GetTransform();
    const glm::vec3 current = self.Position();
    const glm::vec3 goal = followed->Position() + _initialSwift;
    // Starting from the current position gives unfollowed axes no distance to cover.
    glm::vec3 desired = current;
    for (int axis = 0; axis < 3; ++axis)
        if (Follows(_followAxes[axis])) desired[axis] = goal[axis];
    // Negative smoothness, the default, snaps to the goal; 0 still goes through the spring with
    // its tiny minimum time.
    if (followSmoothness >= 0)
        desired = SmoothDamp(current, desired, _followVelocity, followSmoothness,
                             Engine::Runtime::Current().GetTime().DeltaTime());
    self.SetPosition(desired);
    if (hookRotation) self.SetRotation(followed->Rotation());
}

}  // namespace Velkin::Common
