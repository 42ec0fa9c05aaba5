#include "velkin/Gameplay/Paper.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "velkin/Common/FadeoutLifetimer.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin {

void Paper::Describe(Engine::TypeBuilder& type) {
    type.Field("_speed", &Paper::_speed)
        .Field("_forceMode", &Paper::_forceMode)
        .Field("trail", &Paper::trail)
        .Field("_lifetimeAfterTouch", &Paper::_lifetimeAfterTouch)
        .Field("_LookToDirection", &Paper::_lookToDirection)
        .Field("_rb", &Paper::_rb)
        .Method("DeactivatePaper", &Paper::DeactivatePaper)
        .Method("MakeDynamic", &Paper::MakeDynamic);
}

int Paper::GetRandomSign() { return Utilities::DMath::Random(0, 1) * 2 - 1; }

void Paper::AddRandomTorque() {
    const int s1 = GetRandomSign();
    const int s2 = GetRandomSign();
    _rb->AddTorque(glm::vec3(0, static_cast<float>(s1) * 100, static_cast<float>(s2) * 100), Engine::ForceMode::Force);
}

void Paper::Init(const glm::vec3& direction) {
    _rb->AddForce(direction * _speed, _forceMode);
    if (_lookToDirection)
        GetTransform().SetRotation(Engine::Transform::LookRotation(direction, {0, 1, 0}));
    else
        AddRandomTorque();
}

void Paper::ThrowToPoint(const glm::vec3& targetPoint) {
    Engine::Transform& transform = GetTransform();
    const float distance = glm::distance(transform.Position(), targetPoint);
    const float jumpPower = std::min(distance * 0.01f, 0.1f);
    const float duration = distance * kSecondsPerUnit;
    const Engine::Ref<Paper> self(this);
    // The point under the finger lay on something's surface when the paper left; the paper
    // flies on past it at its speed, so what has moved on since (an attacker kept ahead of
    // the rolling rider) is still met instead of the paper dropping dead in front of it.
    const glm::vec3 flight = duration > 0 ? (targetPoint - transform.Position()) / duration : glm::vec3(0);
    _tweenAnim = Engine::Tweens::JumpTo(transform, targetPoint, jumpPower, 1, duration)
                     .SetEase(Engine::Ease::Linear)
                     .OnComplete([self, flight] {
                         if (Paper* paper = self.Get()) {
                             paper->MakeDynamic();
                             paper->_rb->SetVelocity(flight);
                         }
                     });
    if (_lookToDirection)
        transform.LookAt(targetPoint);
    else
        AddRandomTorque();
}

void Paper::MakeDynamic() {
    // Killed where it stands: a paper that hit a wall halfway falls from the wall, and
    // the completion callback (which would make it dynamic a second time) never runs.
    if (_tweenAnim.IsActive() && _tweenAnim.IsPlaying()) _tweenAnim.Kill(false);
    if (Engine::TrailRenderer* renderer = trail.Get()) renderer->SetEnabled(false);
    _rb->SetUseGravity(true);
    _rb->SetKinematic(false);
    Invoke("DeactivatePaper", 0.1f);
}

void Paper::OnCollisionBegin(const Engine::Collision&) {
    MakeDynamic();
    Engine::Destroy(GetSceneObject(), _lifetimeAfterTouch);
    // A fade the template keeps switched off until the paper lands, timed to end with the
    // removal above, so a spent paper vanishes instead of popping away.
    if (auto* fade = Get<Common::FadeoutLifetimer>(); fade && !fade->Enabled()) fade->SetEnabled(true);
}

Paper* Paper::Of(const Engine::Collision& collision) {
    if (Engine::SceneObject* other = collision.GetSceneObject())
        if (Paper* paper = other->GetComponent<Paper>()) return paper;
    if (Engine::Rigidbody* body = collision.GetRigidbody()) return body->GetSceneObject().GetComponent<Paper>();
    return nullptr;
}

}  // namespace Velkin
