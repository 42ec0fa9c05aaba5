#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/render/Frame.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UiLayer.h"

#include <memory>
#include <string>

namespace Engine {

struct FrameStats {
    int drawCalls = 0;    // every draw call of the frame: shadow map, sky, meshes, sprites, lines, grading, UI
    int shadowDrawCalls = 0;  // instanced draws of the sun's shadow map (0 with shadows off)
    int meshBatches = 0;  // instanced mesh draws after sorting by material
    int visibleItems = 0;
    int culledItems = 0;
    int uiDrawCalls = 0;
    long triangles = 0;        // mesh triangles sent to the main pass, instances counted
    long shadowTriangles = 0;  // and to the sun's shadow map
};

// Draws a Frame (3D, then colour grading) and a UiLayer over it, into an offscreen target
// or the window. Needs the graphics context current for its whole life.
class Renderer {
public:
    // Throws Engine::Error when a shader does not build on this GPU.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The text fonts; setting a path replaces DejaVu Sans for that style.
    FontLibrary& Fonts();
    void SetFontPath(std::string path, FontStyle style = FontStyle::Regular);
    // Whether the 3D pass is multisampled where the driver can (it is by default).
    void SetAntiAliasing(bool on);

    // Culls the frame's items (writing their `visible` flags), draws, and reports the
    // counts. Throws Engine::Error, before drawing anything, when text needs a font file
    // that cannot be read.
    FrameStats Render(Frame& frame, const UiLayer& ui, RenderTarget& target);
    FrameStats Render(Frame& frame, const UiLayer& ui, GraphicsContext& window);
    FrameStats Render(Frame& frame, RenderTarget& target);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
