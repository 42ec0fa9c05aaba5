#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin::UI {

// The overlay shown before the run: the first frame with anything held (a finger still
// down from the previous screen included) starts the run and removes the overlay. A level
// that ends while it still shows (a win from the debug key, a loss) removes it too, so the
// finish windows are never drawn under "TAP TO START".
class Tutorial : public Core::GameStateMachineUser {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnUpdate() override;
    void OnGameFinish() override;
};

}  // namespace Velkin::UI
