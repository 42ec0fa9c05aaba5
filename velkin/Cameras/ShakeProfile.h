#pragma once

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Cameras {

// One camera shake as a data asset: the noise gains it sets and how it fades.
class ShakeProfile : public Engine::Asset {
public:
    float frequency = 1.0f;  // noise frequency gain while shaking, kept afterwards
    float intensity = 1.0f;  // noise amplitude gain at the start, falling linearly to 0
    float time = 0.5f;       // seconds of game time the fall takes
    float delay = 0.0f;      // seconds of game time between the request and the start

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Cameras
