#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Common/OnceObjectInteractor.h"
#include "velkin/Gameplay/Player.h"

namespace Velkin {

// The finish line in the street's last part: its banners name the level being played and
// the next one, and the rider crossing it wins the level and starts the celebration. Only
// the rider's own object counts; enemies and papers pass through.
class Finish : public OnceObjectInteractor<Player> {
public:
    Engine::Ref<Engine::SceneObject> _activateOnWin;
    Engine::Ref<Engine::CanvasText> _nextLevelTxt;
    Engine::Ref<Engine::CanvasText> _currentLevelTxt;
    float _animationDelay = 0;  // seconds of game time before the celebration

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnInteract(Player& player) override;

private:
    Engine::Routine Celebrate();
};

}  // namespace Velkin
