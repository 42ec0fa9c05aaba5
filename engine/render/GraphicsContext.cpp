#include "engine/render/GraphicsContext.h"

#include "engine/core/Error.h"

#include <SDL.h>
#include "engine/render/detail/Gl.h"

#include <cstdlib>
#include <string_view>

namespace Engine {
namespace {

// SDL falls back to its offscreen or dummy driver when no display answers; for a window
// that means there is nothing to show it on.
bool IsWindowlessDriver(const char* driver) {
    // SDL reports "no driver" as null, which a string_view must not be built from; the empty name
    // matches neither driver.
    const std::string_view name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

std::string WindowFailure(const std::string& reason) {
    // The program says how it runs without one: the engine does not know its options.
    return "Cannot open a window (no display?): " + reason + ".";
}

std::string HeadlessFailure(const std::string& reason) {
    return "Cannot create an offscreen OpenGL context: " + reason +
           ". Install Mesa's EGL and software renderer (libegl1, libegl-mesa0, libgl1-mesa-dri).";
}

}  // namespace

GraphicsContext::GraphicsContext(const WindowOptions& options) : headless_(options.headless) {
    const auto fail = [&](const std::string& reason) {
        return Error(headless_ ? HeadlessFailure(reason) : WindowFailure(reason));
    };
    if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The hint only picks the driver for this init; a later windowed context should not inherit it.
    if (headless_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!initialised) throw fail(SDL_GetError());
    // From here on a failure must undo the init; the destructor does not run for a throwing constructor.
    struct Undo {
        GraphicsContext* self;
        bool armed = true;
        ~Undo() {
            if (!armed) return;
            if (self->context_) SDL_GL_DeleteContext(self->context_);
            if (self->window_) SDL_DestroyWindow(self->window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    } undo{this};

    if (!headless_ && IsWindowlessDriver(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER"))
        throw fail(std::string("no video device, SDL fell back to its '") + SDL_GetCurrentVideoDriver() + "' driver");

#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) throw fail(SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw fail(SDL_GetError());
    if (SDL_GL_MakeCurrent(window_, context_) != 0) throw fail(SDL_GetError());
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33)
        throw fail("OpenGL " + std::to_string(epoxy_gl_version()) + " is below the 3.3 core profile needed");
#endif
    // Adaptive vsync when the driver has it, plain vsync otherwise; failure just means no vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    undo.armed = false;
}

GraphicsContext::~GraphicsContext() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GraphicsContext::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GraphicsContext::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GraphicsContext::Present() { SDL_GL_SwapWindow(window_); }

void GraphicsContext::Finish() { glFinish(); }

Image GraphicsContext::ReadPixels() const {
    const glm::ivec2 size = DrawableSize();
    Image image(size.x, size.y);
    // Selects the window's framebuffer in case an offscreen target is still bound. It stays bound
    // afterwards, so a caller drawing elsewhere must bind its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

std::string GraphicsContext::RendererName() const {
    // glGetString returns null on failure, and a std::string must not be built from null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace Engine
