#pragma once

#include "engine/core/TypeRegistry.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin::UI {

// The overlay shown before the run: the first frame with anything held (a finger still
// down from the previous screen included) starts the run and removes the overlay.
class Tutorial : public Core::GameStateMachineUser {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnUpdate() override;
};

}  // namespace Velkin::UI
