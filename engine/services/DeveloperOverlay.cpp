/*
 * Shows the watch list as a canvas holding a dark panel with one text object inside. Show creates
 * these objects when they are missing, joins the watches into a single string, and touches the
 * panel size and text only when that string differs from the last one written. The objects belong
 * to the scene; this class keeps Refs and checks them before use.
 */
#include "engine/services/DeveloperOverlay.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasImage.h"

namespace Engine {

namespace {

// Canvas units of the reference resolution; text is sized for a phone held upright.
constexpr float kFontSize = 28.0f;
constexpr float kLineHeight = kFontSize * 1.25f;
constexpr float kCharWidth = kFontSize * 0.6f;  // a generous average, so lines fit the box
constexpr float kPadding = 16.0f;
constexpr float kMargin = 24.0f;
constexpr float kMinWidth = 240.0f;

}  // namespace

void DeveloperOverlay::Build(Scene& scene) {
    SceneObject& root = scene.CreateObject(kObjectName);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetMode(CanvasMode::ScreenSpace);
    canvas.SetSortOrder(kSortOrder);

    SceneObject& panel = scene.CreateObject("Panel", &root.GetTransform());
    RectTransform& rect = panel.AddComponent<RectTransform>();
    // Anchor and pivot share the top-left corner, so the panel grows right and down when resized,
    // and the negative y offset moves it below the screen edge.
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition({kMargin, -kMargin});
    CanvasImage& background = panel.AddComponent<CanvasImage>();
    background.SetColor(Color{0.0f, 0.0f, 0.0f, 0.7f});
    background.SetCornerRadius(8.0f);
    // The panel is for reading only: taps go through it to the game.
    background.SetRaycastTarget(false);

    SceneObject& label = scene.CreateObject("Text", &panel.GetTransform());
    RectTransform& labelRect = label.AddComponent<RectTransform>();
    // Stretches with the panel, less the padding on each side, so Show has to resize only the
    // panel.
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({-2 * kPadding, -2 * kPadding});
    CanvasText& text = label.AddComponent<CanvasText>();
    text.SetFontSize(kFontSize);
    text.SetAlignment(TextAlignment::UpperLeft);
    text.SetColor(Color::White());

    root_ = Ref<SceneObject>(root);
    panel_ = Ref<RectTransform>(rect);
    text_ = Ref<CanvasText>(text);
    // Forgetting the old string makes Show write a list with entries into the new objects even if
    // it has not changed.
    shown_.clear();
}

void DeveloperOverlay::Show(Scene& scene, const std::vector<std::pair<std::string, std::string>>& watches) {
    // A root marked for destruction can still be reached through its Ref, so that is tested
    // separately.
    if (!root_ || !panel_ || !text_ || root_->IsBeingDestroyed()) Build(scene);
    std::string lines;
    std::size_t longest = 0;
    for (const auto& [name, value] : watches) {
        if (!lines.empty()) lines += '\n';
        const std::size_t start = lines.size();
        lines += name;
        lines += ": ";
        lines += value;
        // A value that spans lines would push the rest of the list out of the box.
        std::replace(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end(), '\n', ' ');
        // Counts bytes, so non-ASCII text makes the box wider than it needs to be.
        longest = std::max(longest, lines.size() - start);
    }
    if (lines != shown_) {
        const float rows = static_cast<float>(std::max<std::size_t>(watches.size(), 1));
        // For two watches with a longest line of 20: width max(240, 20 * 16.8) + 32 = 368, height
        // 2 * 35 + 32 = 102.
        const float width = std::max(kMinWidth, static_cast<float>(longest) * kCharWidth) + 2 * kPadding;
        panel_->SetSizeDelta({width, rows * kLineHeight + 2 * kPadding});
        text_->SetText(lines);
        shown_ = std::move(lines);
    }
    // Outside the comparison, so a hidden panel comes back even when its text is unchanged.
    if (!root_->ActiveSelf()) root_->SetActive(true);
}

void DeveloperOverlay::Hide() {
    if (SceneObject* root = root_.Get(); root && root->ActiveSelf()) root->SetActive(false);
}

bool DeveloperOverlay::Visible() const {
    const SceneObject* root = root_.Get();
    return root && root->ActiveInHierarchy() && !root->IsBeingDestroyed();
}

std::string DeveloperOverlay::Text() const {
    const CanvasText* text = text_.Get();
    return text ? text->Text() : std::string();
}

}  // namespace Engine
