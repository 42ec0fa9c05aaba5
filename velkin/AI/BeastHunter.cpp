#include "velkin/AI/BeastHunter.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/AI/Beast.h"
#include "velkin/AI/Gatherer.h"

namespace Velkin::AI {

BeastHunter::Chase::Chase(BeastHunter& owner, Engine::CharacterController& cc)
    : MoveTowardsTargetState(
          owner.GetTransform(), cc,
          [&owner]() -> Engine::Transform* {
              Gatherer* quarry = owner.NearestGatherer(owner._giveUpRange);
              return quarry ? &quarry->GetTransform() : nullptr;
          },
          owner._huntSpeed, 1, "Hunting!"),
      _owner(owner) {}

void BeastHunter::Chase::OnEnter() {
    _owner.Patrol(false);
    MoveTowardsTargetState::OnEnter();
}

void BeastHunter::Chase::OnExit() {
    MoveTowardsTargetState::OnExit();
    if (Engine::Animator* animator = _owner._animator.Get()) animator->SetSpeed(1);
}

float BeastHunter::Now() const { return Engine::Runtime::Current().GetTime().GameTime(); }

Gatherer* BeastHunter::NearestGatherer(float range) const {
    const glm::vec3 here = GetTransform().Position();
    Gatherer* nearest = nullptr;
    float best = range * range;
    for (Gatherer* gatherer : Finds<Gatherer>()) {
        const glm::vec3 d = gatherer->GetTransform().Position() - here;
        const float distance = glm::dot(d, d);
        if (distance < best) best = distance, nearest = gatherer;
    }
    return nearest;
}

bool BeastHunter::IsHunting() const { return _fsm && _fsm->CurrentState() == _chase.get(); }

void BeastHunter::Patrol(bool on) {
    if (Beast* beast = Get<Beast>()) beast->SetEnabled(on);
    if (Engine::NavMeshAgent* agent = _agent.Get()) {
        agent->SetEnabled(on);
        // Back on the mesh where the hunt left it.
        if (on) agent->Warp(GetTransform().Position());
    }
    if (Engine::Animator* animator = _animator.Get()) animator->SetSpeed(on ? 1.0f : _gallop);
}

void BeastHunter::InitStateMachine() {
    _agent = Engine::Ref<Engine::NavMeshAgent>(Get<Engine::NavMeshAgent>());
    _animator = Engine::Ref<Engine::Animator>(Get<Engine::Animator>());
    _fsm = std::make_unique<::StateMachine>(0.0f);
    const auto since = [this] { _stateSince = Now(); };
    _patrol = std::make_unique<LambdaState>([this, since] { since(), Patrol(true); }, nullptr, nullptr, "Patrolling");
    _rest = std::make_unique<LambdaState>(
        [this, since] {
            since();
            if (Engine::Animator* animator = _animator.Get()) animator->SetSpeed(0.4f);
        },
        nullptr, nullptr, "Resting");
    Engine::CharacterController* cc = Get<Engine::CharacterController>();
    if (!cc) {
        // Without a controller it cannot run off its path: it only patrols.
        Engine::Log::Error("BeastHunter on '" + GetSceneObject().Name() + "' needs a CharacterController to hunt.");
        _fsm->SetState(*_patrol);
        return;
    }
    _chase = std::make_unique<Chase>(*this, *cc);
    At(*_patrol, *_chase, [this] { return NearestGatherer(_huntRange) != nullptr; });
    At(*_chase, *_rest, [this] {
        const Engine::Transform* quarry = _chase->Target();
        if (!quarry) return true;
        // Caught (it stands on its quarry) or lost: either way the hunt is over.
        const float distance = glm::distance(quarry->Position(), GetTransform().Position());
        return distance < _catchDistance || distance > _giveUpRange || Now() - _stateSince > _huntTime;
    });
    At(*_rest, *_patrol, [this] { return Now() - _stateSince > _restTime; });
    // Last: the machine files the current state's transitions as it enters it.
    _fsm->SetState(*_patrol);
}

void BeastHunter::Describe(Engine::TypeBuilder& type) {
    AIBase::Describe(type);
    type.Field("_huntRange", &BeastHunter::_huntRange)
        .Field("_giveUpRange", &BeastHunter::_giveUpRange)
        .Field("_catchDistance", &BeastHunter::_catchDistance)
        .Field("_huntSpeed", &BeastHunter::_huntSpeed)
        .Field("_huntTime", &BeastHunter::_huntTime)
        .Field("_restTime", &BeastHunter::_restTime)
        .Field("_gallop", &BeastHunter::_gallop);
}

}  // namespace Velkin::AI
