#include "velkin/Gameplay/SpeedWindEffect.h"

#include "engine/core/Runtime.h"

namespace Velkin {

void SpeedWindEffect::OnStart() { _particleSystem = Engine::Ref<Engine::ParticleSystem>(Get<Engine::ParticleSystem>()); }

void SpeedWindEffect::OnGameFinish() { Engine::Destroy(GetSceneObject()); }

}  // namespace Velkin
