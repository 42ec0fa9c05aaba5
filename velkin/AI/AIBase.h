#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/AI/StateMachine.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin {

// A component that owns one AI state machine and ticks it every frame while AI is on in
// the GeneralAISettings, until the game finishes. Subclasses build the machine in
// InitStateMachine (setting its first state) and may do periodic work in Tick.
class AIBase : public Core::GameStateMachineUser {
public:
    float _tickDelay = 1;  // seconds between two Tick calls; negative: every frame

    ::StateMachine* Fsm() const { return _fsm.get(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnGameFinish() override;

    virtual void InitStateMachine() = 0;
    virtual std::string GetAdditionalFsmDebugInfo() { return {}; }
    virtual void Tick() {}

    void At(AIState& a, AIState& b, std::function<bool()> condition) { _fsm->AddTransition(a, b, std::move(condition)); }

    // The first unit in list order, not on this object, closer than d, for which the
    // predicate holds; it does not look for the closest one.
    template <class TUnit>
    Engine::Transform* GetNearest(const std::vector<TUnit*>& units, float d, const std::function<bool(TUnit&)>& predicate) const {
        const glm::vec3 here = GetTransform().Position();
        for (TUnit* unit : units) {
            if (!unit || &unit->GetSceneObject() == &GetSceneObject()) continue;
            const glm::vec3 offset = unit->GetTransform().Position() - here;
            if (glm::dot(offset, offset) < d * d && (!predicate || predicate(*unit))) return &unit->GetTransform();
        }
        return nullptr;
    }

    std::unique_ptr<::StateMachine> _fsm;
    Engine::Ref<Engine::CanvasText> _stateLabel;
    float _timeOfNextTick = 0;

private:
    void CreateStateLabel();
    void DisplayFsmInfo();
};

}  // namespace Velkin
