#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// Keeps a round patch of the picture around its object in colour while the colour grading
// drains the rest (RenderSettings::saturation below 1): what matters in a greyed moment
// stands out from the world. `radius` is in world units around the object's position;
// the patch's edge fades over its outer third. Up to Frame::kMaxKeptColors at once.
class KeepColor : public Component {
public:
    float radius = 1.0f;

    static void Describe(TypeBuilder& type);
};

}  // namespace Engine
