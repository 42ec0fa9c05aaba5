#include "app/SaveNotice.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/storage/Stores.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasImage.h"
#include "engine/ui/RectTransform.h"

namespace PaperRoute {
namespace {

constexpr int kSortOrder = 31000;  // above the game's canvases, below the developer overlay
constexpr float kHeight = 64.0f;  // clear of the level label below it
constexpr float kFontSize = 32.0f;

}  // namespace

void SaveNotice::Build() {
    Engine::Scene& scene = runtime_.Scenes().Persistent();
    Engine::SceneObject& root = scene.CreateObject(kObjectName);
    Engine::Canvas& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetMode(Engine::CanvasMode::ScreenSpace);
    canvas.SetSortOrder(kSortOrder);

    Engine::SceneObject& band = scene.CreateObject("Band", &root.GetTransform());
    Engine::RectTransform& rect = band.AddComponent<Engine::RectTransform>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, kHeight});
    Engine::CanvasImage& background = band.AddComponent<Engine::CanvasImage>();
    background.SetColor(Engine::Color{0.55f, 0.05f, 0.05f, 0.85f});
    background.SetRaycastTarget(false);  // taps go through to the game

    Engine::SceneObject& label = scene.CreateObject("Text", &band.GetTransform());
    Engine::RectTransform& labelRect = label.AddComponent<Engine::RectTransform>();
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({-32, -8});
    Engine::CanvasText& text = label.AddComponent<Engine::CanvasText>();
    text.SetFontSize(kFontSize);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    text.SetColor(Engine::Color::White());
    text.SetText(kText);
    root_ = Engine::Ref<Engine::SceneObject>(root);
}

void SaveNotice::OnLateUpdate() {
    const bool show = stores_.Unsaved();
    Engine::SceneObject* root = root_.Get();
    if (show && (!root || root->IsBeingDestroyed())) {
        Build();
        return;
    }
    if (root && root->ActiveSelf() != show) root->SetActive(show);
}

bool SaveNotice::Visible() const {
    const Engine::SceneObject* root = root_.Get();
    return root && root->ActiveInHierarchy() && !root->IsBeingDestroyed();
}

}  // namespace PaperRoute
