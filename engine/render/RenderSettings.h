#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// How a scene looks as a whole: ambient share, fog, sky gradient, sun shadows and the
// grading of the picture (saturation, tone curve, vignette). One per scene; the first
// active one is used. Effects (slow motion greys the picture) change `saturation` at run
// time; the weather sets the curve and the vignette.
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
    // Off, characters keep a soft blob shadow under their feet instead.
    bool shadows = true;
    float shadowDistance = 45.0f;  // from the camera; shadows fade out towards it
    float shadowStrength = 0.85f;  // 1: shadowed faces get the ambient share only
    // From the camera; farther meshes built from parts lose their finest steps (bevels,
    // segments of round shapes), where they would be a pixel or two across.
    float detailDistance = 30.0f;
    float exposure = 1.0f;
    float contrast = 0.0f;  // 0 a straight tone curve, 1 a strong S-curve
    Color tint = Color::White();
    float vignette = 0.0f;  // corner darkening, 0..1

    static void Describe(TypeBuilder& type);
};

}  // namespace Engine
