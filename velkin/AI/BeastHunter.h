#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "velkin/AI/AIBase.h"
#include "velkin/AI/LambdaState.h"
#include "velkin/AI/MoveTowardsTargetState.h"

class Beast;
class Gatherer;

namespace Velkin::AI {

// A beast that hunts: it patrols its waypoints (its Beast component), and when a gatherer
// comes within `_huntRange` it leaves the path and runs at the nearest one with the hunter
// state, on its character controller, its clip sped up to a gallop. It stops once it
// reaches its quarry (`_catchDistance`), once the quarry is beyond `_giveUpRange` or after
// `_huntTime` seconds, rests for `_restTime`
// and takes up its patrol again, so the workers get back to work between attacks.
class BeastHunter : public AIBase {
public:
    float _huntRange = 6;
    float _giveUpRange = 10;
    float _catchDistance = 1;
    glm::vec2 _huntSpeed{4.5f, 5.5f};
    float _huntTime = 4;
    float _restTime = 3;
    float _gallop = 2.2f;  // the animator's speed while hunting

    // The gatherer nearest to the beast within `range`, or none.
    Gatherer* NearestGatherer(float range) const;
    bool IsHunting() const;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void InitStateMachine() override;

private:
    // The hunter state, taking the beast off its path while it runs.
    class Chase : public AI::Hunter::MoveTowardsTargetState {
    public:
        Chase(BeastHunter& owner, Engine::CharacterController& cc);
        void OnEnter() override;
        void OnExit() override;

    private:
        BeastHunter& _owner;
    };

    void Patrol(bool on);
    float Now() const;

    std::unique_ptr<LambdaState> _patrol, _rest;
    std::unique_ptr<Chase> _chase;
    Engine::Ref<Engine::NavMeshAgent> _agent;
    Engine::Ref<Engine::Animator> _animator;
    float _stateSince = 0;
};

}  // namespace Velkin::AI
