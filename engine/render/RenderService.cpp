#include "engine/render/RenderService.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Engine {

RenderService::RenderService(Runtime& runtime, RenderServiceOptions options) : runtime_(runtime) {
    context_ = std::make_unique<GraphicsContext>(WindowOptions{.headless = options.offscreen,
                                                               .width = options.size.x,
                                                               .height = options.size.y,
                                                               .title = options.title,
                                                               .vsync = options.vsync});
    renderer_ = std::make_unique<Renderer>();
    if (options.offscreen) target_ = std::make_unique<RenderTarget>(options.size.x, options.size.y);
    resources_ = std::make_unique<RenderResources>();
    runtime_.SetScreenSize(glm::vec2(PixelSize()));
    if (options.adaptiveQuality) governor_.emplace();
}

void RenderService::SetQuality(const RenderQuality& quality) {
    quality_ = quality;
    renderer_->SetAntiAliasing(quality.antiAliasing);
}

RenderService::~RenderService() {
    // The frame points into resources and materials; drop it before them.
    frame_ = Frame{};
    // GPU objects are released while the context still exists, so it goes last.
    resources_.reset();
    target_.reset();
    renderer_.reset();
    context_.reset();
}

glm::ivec2 RenderService::PixelSize() const { return target_ ? target_->Size() : context_->DrawableSize(); }

void RenderService::OnRender() {
    if (held_) {
        AgeLines(runtime_.GetTime().UnscaledTime());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (governor_ && lastDrawn_ != std::chrono::steady_clock::time_point{} &&
        governor_->Observe(std::chrono::duration<float>(start - lastDrawn_).count())) {
        SetQuality(governor_->Quality());
        Log::Info(std::string("Render quality: anti-aliasing ") + (quality_.antiAliasing ? "on" : "off") + ", shadows " +
                  (quality_.shadows ? "on" : "off"));
    }
    lastDrawn_ = start;
    RenderFrame();
    lastRenderSeconds_ = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

void RenderService::AddUiSource(UiSource& source) {
    if (std::find(uiSources_.begin(), uiSources_.end(), &source) == uiSources_.end()) uiSources_.push_back(&source);
}

void RenderService::RemoveUiSource(UiSource& source) { std::erase(uiSources_, &source); }

void RenderService::DrawLine(glm::vec3 from, glm::vec3 to, const Color& color, float duration) {
    const float now = runtime_.GetTime().UnscaledTime();
    // The line starts as not shown, so even a duration of 0 gets drawn once before it can expire.
    lines_.push_back({DebugLine{from, to, color.ToVec4()}, now + std::max(0.0f, duration), false});
}

void RenderService::AddLines(float now) {
    std::erase_if(lines_, [now](const TimedLine& l) { return l.shown && l.expires < now; });
    for (TimedLine& l : lines_) {
        frame_.lines.push_back(l.line);
        l.shown = true;
    }
}

void RenderService::AgeLines(float now) {
    std::erase_if(lines_, [now](const TimedLine& l) { return l.shown && l.expires < now; });
    for (TimedLine& l : lines_) l.shown = true;
}

void RenderService::BuildUi(glm::vec2 screenSize) {
    ui_.Clear();
    // A source may remove itself (or another) while building.
    const std::vector<UiSource*> sources = uiSources_;
    // Each pointer is checked against the live list before use, as a removed source may already be
    // destroyed. A source added during the loop waits for the next frame.
    for (UiSource* source : sources)
        if (std::find(uiSources_.begin(), uiSources_.end(), source) != uiSources_.end())
            source->BuildUi(ui_, screenSize);
}

void RenderService::RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

Image RenderService::ReadFrame() const {
    if (!target_) throw Error("RenderService::ReadFrame needs offscreen rendering; a window uses RequestScreenshot.");
    return target_->ReadPixels();
}

void RenderService::RenderFrame() {
    const glm::ivec2 size = PixelSize();
    if (size.x <= 0 || size.y <= 0) return;  // a minimised window
    runtime_.SetScreenSize(glm::vec2(size));
    builder_.Build(runtime_, *resources_, frame_);
    if (!quality_.shadows) frame_.shadows.enabled = false;
    AddLines(runtime_.GetTime().UnscaledTime());
    BuildUi(glm::vec2(size));
    try {
        stats_ = target_ ? renderer_->Render(frame_, ui_, *target_) : renderer_->Render(frame_, ui_, *context_);
    } catch (const Error& error) {
        // A missing font file: the frame is skipped and the game goes on; the log says
        // why once, not sixty times a second.
        if (lastError_ != error.what()) Log::Error(error.what());
        lastError_ = error.what();
        return;
    }
    lastError_.clear();
    ++framesRendered_;
    if (!screenshotPath_.empty()) {
        const std::string path = std::exchange(screenshotPath_, {});
        try {
            (target_ ? target_->ReadPixels() : context_->ReadPixels()).WritePng(path);
        } catch (const Error& error) {
            screenshotError_ = error.what();
            Log::Error(error.what());
        }
    }
    if (!target_) context_->Present();
}

}  // namespace Engine
