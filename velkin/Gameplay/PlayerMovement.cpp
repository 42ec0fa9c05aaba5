#include "velkin/Gameplay/PlayerMovement.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin {

void PlayerMovement::Describe(Engine::TypeBuilder& type) {
    type.Field("_speed", &PlayerMovement::_speed)
        .Field("_speedGrow", &PlayerMovement::_speedGrow)
        .Field("_canMove", &PlayerMovement::_canMove)
        .Field("_timeOfStart", &PlayerMovement::_timeOfStart)
        .Field("_factor", &PlayerMovement::_factor)
        .Field("_timeOfStartStop", &PlayerMovement::_timeOfStartStop);
}

void PlayerMovement::OnStart() {
    // The machine may have started the run before this component started; a scene with no
    // machine at all has no run to wait for.
    Core::GameStateMachine* machine = StateMachine();
    if (!machine || machine->Was<Core::RunningState>()) StartRiding();
}

void PlayerMovement::OnGameRun() { StartRiding(); }

void PlayerMovement::StartRiding() {
    // A run resumed after a pause goes on at the speed it had reached.
    if (_isRiding) return;
    _isRiding = true;
    _timeOfStart = Engine::Runtime::Current().GetTime().GameTime();
}

void PlayerMovement::OnUpdate() {
    if (!_canMove || !_isRiding) return;
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    const float growth = _speedGrow.Compute(time.GameTime() - _timeOfStart);
    Engine::Transform& transform = GetTransform();
    transform.Translate(transform.Forward() * (_speed * time.DeltaTime() * growth));
}

void PlayerMovement::OnGameLose() { _canMove = false; }

}  // namespace Velkin
