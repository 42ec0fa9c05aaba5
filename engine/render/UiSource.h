#pragma once

#include "engine/render/UiLayer.h"

#include <glm/glm.hpp>

namespace Engine {

// Something that draws screen-space UI on top of the 3D frame. The RenderService asks every
// registered source once per rendered frame, in registration order, to append to the layer.
class UiSource {
public:
    virtual ~UiSource() = default;
    virtual void BuildUi(UiLayer& layer, glm::vec2 screenSize) = 0;
};

}  // namespace Engine
