#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Cameras/CameraShaker.h"
#include "velkin/Core/GameStateMachine.h"

namespace Velkin::Cameras {

// The level's main virtual camera: shakes with one profile when the level is won and
// another when it is lost. Each enabling subscribes again, so an object switched off and
// on shakes once per subscription.
class MainCameraShaker : public CameraShaker {
public:
    Engine::Ref<ShakeProfile> _winShake;
    Engine::Ref<ShakeProfile> _loseShake;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;

private:
    Engine::Ref<Core::GameStateMachine> _gsm;
};

}  // namespace Velkin::Cameras
