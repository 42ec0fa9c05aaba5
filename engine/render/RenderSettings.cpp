#include "engine/render/RenderSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void RenderSettings::Describe(TypeBuilder& type) {
    type.Field("ambient", &RenderSettings::ambient)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("skyTop", &RenderSettings::skyTop)
        .Field("skyBottom", &RenderSettings::skyBottom)
        .Field("saturation", &RenderSettings::saturation)
        .Field("shadows", &RenderSettings::shadows)
        .Field("shadowDistance", &RenderSettings::shadowDistance)
        .Field("shadowStrength", &RenderSettings::shadowStrength)
        .Field("detailDistance", &RenderSettings::detailDistance)
        .Field("exposure", &RenderSettings::exposure)
        .Field("contrast", &RenderSettings::contrast)
        .Field("tint", &RenderSettings::tint)
        .Field("vignette", &RenderSettings::vignette);
}

}  // namespace Engine
