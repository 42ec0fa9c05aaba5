#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/ParticleSystem.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin {

// The wind streaks of the ride. They belong to riding only, so they go with the level's
// end, won or lost.
class SpeedWindEffect : public Core::GameStateMachineUser {
public:
    float _defaultRateOverTime = 10;  // kept for the asset's layout; nothing reads it

    Engine::ParticleSystem* Particles() const { return _particleSystem.Get(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnGameFinish() override;

private:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
};

}  // namespace Velkin
