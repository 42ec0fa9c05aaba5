#include "velkin/AI/AIBase.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/AI/GeneralAISettings.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin {

void AIBase::OnCreated() {
    Core::GameStateMachineUser::OnCreated();
    if (::AI::GeneralAISettings::InstanceOrDefaults().fsmDebugEnabled) CreateStateLabel();
    InitStateMachine();
}

void AIBase::OnUpdate() {
    if (!::AI::GeneralAISettings::InstanceOrDefaults().isAIEnabled || !_fsm) return;
    _fsm->Tick();
    if (::AI::GeneralAISettings::InstanceOrDefaults().fsmDebugEnabled) DisplayFsmInfo();
    if (_tickDelay < 0) {
        Tick();
        return;
    }
    const float now = Engine::Runtime::Current().GetTime().GameTime();
    if (now > _timeOfNextTick) {
        Tick();
        _timeOfNextTick = now + _tickDelay;
    }
}

void AIBase::OnGameFinish() { SetEnabled(false); }

void AIBase::CreateStateLabel() {
    const auto& prefab = ::AI::GeneralAISettings::InstanceOrDefaults().debugCanvasPrefab;
    // Without a usable label the AI still runs; it only cannot show its state.
    if (prefab.IsEmpty()) {
        Engine::Log::Error("GeneralAISettings.debugCanvasPrefab is not set, so '" + GetSceneObject().Name() + "' can't show its state.");
        return;
    }
    Engine::SceneObject& label = Engine::Instantiate(*prefab, &GetTransform());
    label.GetTransform().SetLocalPosition(glm::vec3(0));
    Engine::CanvasText* text = label.GetComponentInChildren<Engine::CanvasText>();
    if (!text) {
        Engine::Log::Error("GeneralAISettings.debugCanvasPrefab holds no text label, so '" + GetSceneObject().Name() + "' can't show its state.");
        return;
    }
    _stateLabel = Engine::Ref<Engine::CanvasText>(text);
}

void AIBase::DisplayFsmInfo() {
    Engine::CanvasText* label = _stateLabel.Get();
    AIState* state = _fsm->CurrentState();
    if (!label || !state) return;
    std::string text = state->Commentary();
    if (text.empty()) {
        // Dereferencing the pointer makes typeid yield the state's actual class, not AIState.
        const std::string full = Engine::FullTypeName(typeid(*state));
        text = std::string(Engine::SimpleTypeName(full));
    }
    label->SetText(text + GetAdditionalFsmDebugInfo());
}

void AIBase::Describe(Engine::TypeBuilder& type) { type.Field("_tickDelay", &AIBase::_tickDelay); }

}  // namespace Velkin
