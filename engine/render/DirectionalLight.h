#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// The sun: light travelling along the object's Forward(). The first active one lights
// the frame; without one the renderer's default sun shines.
class DirectionalLight : public Component {
public:
    Color color;
    float intensity = 1.0f;

    static void Describe(TypeBuilder& type);
};

}  // namespace Engine
