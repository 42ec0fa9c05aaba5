/*
 * Exposes the clip list to the type system as "clips".
 */
#include "velkin/Audio/AudioData.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Audio {

void AudioData::Describe(Engine::TypeBuilder& type) { type.Field("clips", &AudioData::clips); }

}  // namespace Velkin::Audio
