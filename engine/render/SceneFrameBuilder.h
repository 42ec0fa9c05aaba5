#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Frame.h"
#include "engine/render/RenderResources.h"

#include <vector>

namespace Engine {

class Runtime;
class MeshRenderer;

// The CPU half of drawing a scene: walks the loaded scenes' active renderers into a Frame
// as the main camera sees it. Visibility events come from VisibilityService, which needs
// no drawing.
class SceneFrameBuilder {
public:
    // Refills `frame`. False when no camera is active: the frame then holds no items and
    // shows the clear colour.
    bool Build(Runtime& runtime, RenderResources& resources, Frame& frame);

private:
    long frameNumber_ = 0;
    std::vector<MeshRenderer*> renderers_;  // scratch of one Build
};

}  // namespace Engine
