#pragma once

#include "engine/render/Image.h"

#include <glm/glm.hpp>

#include <string>

struct SDL_Window;

namespace Engine {

struct WindowOptions {
    // No visible window: a hidden one on SDL's offscreen driver (EGL), for tests, headless
    // runs and screenshots. SDL_VIDEODRIVER in the environment still wins.
    bool headless = false;
    int width = 540;  // portrait by default
    int height = 960;
    std::string title = "Paper Route";
    bool vsync = true;
};

// The SDL window and its OpenGL 3.3 core context, current on the creating thread for the
// context's lifetime. GPU resources (meshes, textures, targets, the renderer) must be
// destroyed before it.
class GraphicsContext {
public:
    // Throws Engine::Error with a one-line reason: for a window, one that suggests --headless.
    explicit GraphicsContext(const WindowOptions& options = {});
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    bool IsHeadless() const { return headless_; }
    // Size in pixels of what can be drawn: larger than the window size on high-DPI screens.
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    // Shows what was drawn to the window's framebuffer (waits for vsync when on).
    void Present();
    // The window's back buffer as last drawn (call before Present), bottom row first.
    Image ReadPixels() const;
    // Blocks until the GPU has done everything asked of it (benchmarks, timing).
    void Finish();
    // "llvmpipe (LLVM ...)" on Mesa's software renderer.
    std::string RendererName() const;
    // For the input module, which reads events for this window.
    SDL_Window* NativeWindow() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_;
};

}  // namespace Engine
