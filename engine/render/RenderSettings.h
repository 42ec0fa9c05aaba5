#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

// How a scene looks as a whole: ambient share, fog, sky gradient and colour saturation.
// One per scene; the first active one is used. Effects (slow motion greys the picture)
// change `saturation` at run time.
class RenderSettings : public Component {
public:
    // Share of the sun's colour reaching faces turned away from it.
    float ambient = 0.35f;
    bool fog = false;
    Color fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogDensity = 0.01f;  // exponential: a surface at distance d keeps exp(-density * d)
    Color skyTop{0.35f, 0.6f, 0.95f, 1.0f};
    Color skyBottom{0.85f, 0.9f, 1.0f, 1.0f};
    float saturation = 1.0f;  // 1 as drawn, 0 grey

    static void Describe(TypeBuilder& type) {
        type.Field("ambient", &RenderSettings::ambient)
            .Field("fog", &RenderSettings::fog)
            .Field("fogColor", &RenderSettings::fogColor)
            .Field("fogDensity", &RenderSettings::fogDensity)
            .Field("skyTop", &RenderSettings::skyTop)
            .Field("skyBottom", &RenderSettings::skyBottom)
            .Field("saturation", &RenderSettings::saturation);
    }
};

}  // namespace Engine
