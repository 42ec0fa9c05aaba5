#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/PausablesMember.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Core {

// Switches every registered pausable off while the current state is not an active one,
// and on again when an active state is pushed.
class PausablesHub : public Utilities::SmartScript, public Utilities::ILazy {
public:
    void AddPausable(PausablesMember& newPausable);
    void UpdatePausablesActivityAccordingToState();

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnEnabled() override;

private:
    GameStateMachine* Machine();
    bool IsGameActive();

    // Process-wide: entries of unloaded scenes read as empty and are pruned on the next pass.
    static inline std::vector<Engine::Ref<PausablesMember>> _pausables;
    Engine::Ref<GameStateMachine> _gameStateMachine;
};

}  // namespace Velkin::Core
