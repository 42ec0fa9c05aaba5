#pragma once

#include "engine/render/Camera.h"

#include <glm/glm.hpp>


namespace Engine {

// The sun's view for one frame's shadow map: an orthographic box around the part of the
// camera's view nearer than the shadow distance, reaching back towards the sun so that
// casters outside the view (a house beside the road) still throw their shadow into it.
struct ShadowView {
    glm::mat4 viewProjection{1.0f};
    float texelSize = 0.0f;  // world units per shadow-map texel
};

// The box is the bounding sphere of the view slice, so it keeps its size while the camera
// turns, and its centre moves in whole texels, so shadow edges do not crawl as the camera
// rolls down the street.
ShadowView FitShadowView(const Camera& camera, glm::vec3 sunDirection, float distance, int resolution);

}  // namespace Engine
