/*
 * Registers the light's colour and intensity with the type builder.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void DirectionalLight::Describe(TypeBuilder& type) {
    type.Field("color", &DirectionalLight::color).Field("intensity", &DirectionalLight::intensity);
}

}  // namespace Engine
