#pragma once

#include "engine/core/Color.h"
#include "engine/core/Service.h"
#include "engine/render/Frame.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/UiLayer.h"
#include "engine/render/UiSource.h"

#include <glm/glm.hpp>

#include <memory>
#include <chrono>
#include <optional>
#include <string>
#include <optional>
#include <vector>

#include "engine/render/QualityGovernor.h"

namespace Engine {

class Runtime;

struct RenderServiceOptions {
    // Draw into an offscreen target of `size` on a hidden context instead of a window.
    bool offscreen = false;
    glm::ivec2 size{540, 960};  // portrait
    bool vsync = true;
    std::string title = "Paper Route";
    // Let the measured frame times choose the quality (QualityGovernor.h). On by default
    // in the browser, where the device is anybody's; the desktop draws at full quality.
#ifdef __EMSCRIPTEN__
    bool adaptiveQuality = true;
#else
    bool adaptiveQuality = false;
#endif
};

// Draws the loaded scenes every frame (Service::OnRender, after every LateUpdate): the
// main camera's view of the active renderers, then the UI of every registered source on
// top. Owns the window or hidden context and every GPU resource, so it must be added to
// the runtime before anything draws, and it outlives the scenes (the runtime destroys its
// scenes before its services).
//
// With a window, the screen size of the runtime follows the window's drawable size in
// pixels, which is larger than the window on high-DPI screens; offscreen it is `size`.
class RenderService : public Service {
public:
    // Throws Engine::Error with one line when no context can be made; for a window, the
    // line suggests --headless.
    explicit RenderService(Runtime& runtime, RenderServiceOptions options = {});
    ~RenderService() override;
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    void OnRender() override;
    // Builds and draws one frame now; OnRender calls it.
    void RenderFrame();

    // A run that keeps only a later picture need not draw the frames before it: while
    // held, OnRender draws nothing, and timed lines age as if they had been shown. What
    // the picture shows does not depend on the frames skipped (particles and trails move
    // in their own update hooks), so the first frame drawn after a release is the same
    // as it would have been with every frame drawn.
    void HoldDrawing(bool held) { held_ = held; }
    bool DrawingHeld() const { return held_; }

    void AddUiSource(UiSource& source);
    void RemoveUiSource(UiSource& source);

    // A line drawn for `duration` seconds of real time, and for at least the next frame.
    void DrawLine(glm::vec3 from, glm::vec3 to, const Color& color = Color::White(), float duration = 0.0f);

    // Writes the next rendered frame to a PNG file (with a window: before it is shown).
    void RequestScreenshot(std::string path);
    // The error line of the last requested screenshot that could not be written, if any.
    const std::string& ScreenshotError() const { return screenshotError_; }
    // The last rendered frame's pixels, bottom row first. Offscreen only: a window's
    // frame is gone once shown (use RequestScreenshot); throws Engine::Error there.
    Image ReadFrame() const;

    bool IsOffscreen() const { return target_ != nullptr; }
    glm::ivec2 PixelSize() const;
    GraphicsContext& Context() { return *context_; }
    Renderer& GetRenderer() { return *renderer_; }
    RenderResources& Resources() { return *resources_; }
    const Frame& LastFrame() const { return frame_; }
    const FrameStats& LastStats() const { return stats_; }
    // What the frames are drawn with; fixed here, or chosen by the governor when adaptive.
    void SetQuality(const RenderQuality& quality);
    const RenderQuality& Quality() const { return quality_; }
    long FramesRendered() const { return framesRendered_; }
    // How long the last RenderFrame took on the CPU's clock, building and drawing (a GPU
    // that draws later is not waited for).
    float LastRenderSeconds() const { return lastRenderSeconds_; }

private:
    struct TimedLine {
        DebugLine line;
        float expires;
        bool shown;
    };
    void BuildUi(glm::vec2 screenSize);
    void AddLines(float now);
    void AgeLines(float now);

    Runtime& runtime_;
    // Declared first so that it is destroyed last: every GPU object below needs it.
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<RenderResources> resources_;
    SceneFrameBuilder builder_;
    Frame frame_;
    UiLayer ui_;
    FrameStats stats_;
    std::vector<UiSource*> uiSources_;
    std::vector<TimedLine> lines_;
    std::string screenshotPath_;
    std::string screenshotError_;
    std::string lastError_;
    long framesRendered_ = 0;
    bool held_ = false;
    float lastRenderSeconds_ = 0;
    // The real time between drawn frames, which the governor judges: the game's own frame
    // length may be a fixed step.
    std::chrono::steady_clock::time_point lastDrawn_{};
    RenderQuality quality_;
    std::optional<QualityGovernor> governor_;
};

}  // namespace Engine
