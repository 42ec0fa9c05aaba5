#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Frame.h"
#include "engine/render/RenderResources.h"

#include <vector>

namespace Engine {

class Runtime;
class MeshRenderer;

// The CPU half of drawing a scene: walks the loaded scenes' active renderers into a Frame
// as the main camera sees it, and after the frame is drawn turns the renderer's culling
// flags into became-visible / became-invisible events.
class SceneFrameBuilder {
public:
    // Refills `frame`. False when no camera is active: the frame then holds no items and
    // shows the clear colour.
    bool Build(Runtime& runtime, RenderResources& resources, Frame& frame);

    // Call after the renderer has written the items' `visible` flags. Each object whose
    // renderer entered the view gets OnBecameVisible on all its components, each whose
    // renderer left it (or stopped drawing) OnBecameInvisible.
    void DispatchVisibility(const Frame& frame);

private:
    std::vector<Ref<MeshRenderer>> owners_;   // parallel to frame.items
    std::vector<Ref<MeshRenderer>> visible_;  // in view after the last dispatch
    std::vector<Ref<MeshRenderer>> nowVisible_;
    long frameNumber_ = 0;
};

}  // namespace Engine
