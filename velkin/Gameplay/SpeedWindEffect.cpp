/*
 * Looks up its particle system when it starts, for others to read, and destroys its whole object
 * as soon as the game finishes.
 */
#include "velkin/Gameplay/SpeedWindEffect.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin {

void SpeedWindEffect::OnStart() { _particleSystem = Engine::Ref<Engine::ParticleSystem>(Get<Engine::ParticleSystem>()); }

void SpeedWindEffect::OnGameFinish() { Engine::Destroy(GetSceneObject()); }

void SpeedWindEffect::Describe(Engine::TypeBuilder& type) {
    type.Field("_defaultRateOverTime", &SpeedWindEffect::_defaultRateOverTime);
}

}  // namespace Velkin
