#include "velkin/AI/SampleAI.h"

#include <string>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/DeveloperConsole.h"

namespace Velkin {

namespace {

std::function<void()> WatchFrameTime(std::string name) {
    return [name = std::move(name)] {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        if (auto* console = runtime.FindService<Engine::DeveloperConsole>())
            console->Watch(name, std::to_string(runtime.GetTime().DeltaTime()));
    };
}

std::function<bool()> KeyWentDown(Engine::Key key) {
    return [key] { return Engine::Runtime::Current().GetInput().GetKeyDown(key); };
}

}  // namespace

void SampleAI::InitStateMachine() {
    _fsm = std::make_unique<::StateMachine>(0.0f);
    const auto paced = [this](std::string name, int pace, const float& speed) {
        auto watch = WatchFrameTime(name);
        return std::make_unique<LambdaState>([this, pace] { EnterPace(pace); },
                                             [this, watch = std::move(watch), &speed] {
                                                 watch();
                                                 Move(speed);
                                             },
                                             nullptr, std::move(name));
    };
    _idle = paced("Idle", 0, _idleSpeed);
    _run = paced("Run", 1, _runSpeed);
    _rush = paced("Rush", 2, _rushSpeed);
    At(*_idle, *_run, KeyWentDown(Engine::Key::O));
    At(*_run, *_idle, KeyWentDown(Engine::Key::I));
    At(*_run, *_rush, KeyWentDown(Engine::Key::Y));
    At(*_rush, *_run, KeyWentDown(Engine::Key::Q));
    _fsm->SetState(*_idle);
}

void SampleAI::EnterPace(int pace) {
    if (auto* animator = GetSceneObject().GetComponent<Engine::Animator>())
        if (animator->controller.Get()) animator->SetInteger("Pace", pace);
}

void SampleAI::Move(float speed) {
    if (speed <= 0.0f || _loopRadius <= 0.0f) return;
    Engine::Transform& transform = GetTransform();
    if (!_placed) {
        // The circle passes through where the character stands, its centre to its right.
        _placed = true;
        _centre = transform.Position() + transform.Right() * _loopRadius;
        const glm::vec3 out = transform.Position() - _centre;
        _angle = std::atan2(out.x, out.z);
    }
    const float delta = Engine::Runtime::Current().GetTime().DeltaTime();
    // Round the way that starts along the character's own forward.
    _angle += speed * delta / _loopRadius;
    const glm::vec3 out(std::sin(_angle), 0.0f, std::cos(_angle));
    transform.SetPosition(_centre + out * _loopRadius);
    transform.SetRotation(Engine::Transform::LookRotation(glm::vec3(out.z, 0.0f, -out.x)));
}

void SampleAI::Describe(Engine::TypeBuilder& type) {
    AIBase::Describe(type);
    type.Field("_idleSpeed", &SampleAI::_idleSpeed)
        .Field("_runSpeed", &SampleAI::_runSpeed)
        .Field("_rushSpeed", &SampleAI::_rushSpeed)
        .Field("_loopRadius", &SampleAI::_loopRadius);
}

}  // namespace Velkin
