/*
 * Counts won or lost level scenes as they unload and asks the runtime to quit at the limit.
 */
#include "app/LevelLimit.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Level.h"

namespace PaperRoute {

void LevelLimit::OnSceneUnloading(Engine::Scene& scene) {
    std::vector<Velkin::Gameplay::Level*> levels;
    scene.CollectComponents(levels);
    if (levels.empty()) return;
    std::vector<Velkin::Core::GameStateMachine*> machines;
    scene.CollectComponents(machines);
    if (machines.empty() || !machines.front()->WasAny<Velkin::Core::WinState, Velkin::Core::LoseState>()) return;
    // Counting comes before comparing, so a limit of 1 quits at the first finished level.
    if (++ended_ >= levels_) runtime_.RequestQuit();
}

}  // namespace PaperRoute
