#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"

#include <vector>

namespace Velkin::Audio {

// A set of clips to draw from at random, as a data asset.
class AudioData : public Engine::Asset {
public:
    std::vector<Engine::Ref<Engine::AudioClip>> clips;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Audio
