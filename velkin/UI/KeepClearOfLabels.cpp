#include "velkin/UI/KeepClearOfLabels.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/RectTransform.h"

namespace Velkin::UI {

namespace {

// A bold sans face's characters are about 0.6 of the font size wide on average, its line a
// little over the size high: close enough to tell two labels apart.
constexpr float kCharacterWidth = 0.6f;
constexpr float kLineHeight = 1.15f;

glm::vec3 BaseWorld(const Engine::Transform& transform, const glm::vec3& local) {
    const Engine::Transform* parent = transform.Parent();
    return parent ? parent->TransformPoint(local) : local;
}

}  // namespace

void KeepClearOfLabels::Describe(Engine::TypeBuilder& type) {
    type.Field("_margin", &KeepClearOfLabels::_margin).AtLeast(0).Field("_rate", &KeepClearOfLabels::_rate).AtLeast(0);
}

void KeepClearOfLabels::OnStart() {
    _baseLocal = GetTransform().LocalPosition();
    _started = true;
}

void KeepClearOfLabels::OnLateUpdate() {
    if (_placedFrame == Engine::Runtime::Current().GetTime().FrameCount()) return;
    if (const Engine::CameraComponent* camera = Engine::CameraComponent::Main()) PlaceAll(*camera);
}

bool KeepClearOfLabels::Measure(const Engine::CameraComponent& camera, Placement& out) {
    if (!_started || !IsActiveAndEnabled()) return false;
    const Engine::CanvasText* text = GetSceneObject().GetComponentInChildren<Engine::CanvasText>();
    if (!text || text->Text().empty()) return false;
    const Engine::Transform& transform = GetTransform();
    out.label = this;
    out.base = BaseWorld(transform, _baseLocal);
    const glm::vec3 screen = camera.WorldToScreenPoint(out.base);
    if (screen.z <= 0) return false;
    out.centre = {screen.x, screen.y};
    out.depth = screen.z;
    const glm::vec3 up = camera.GetTransform().Up();
    const glm::vec3 above = camera.WorldToScreenPoint(out.base + up);
    out.pixelsPerUnit = glm::length(glm::vec2(above) - out.centre);
    if (out.pixelsPerUnit <= 0) return false;
    // Canvas units to world units through the canvas's own scale; the text within its box.
    glm::vec2 box{360, 90};
    if (const auto* rect = GetSceneObject().GetComponent<Engine::RectTransform>()) box = rect->SizeDelta();
    const float characters = static_cast<float>(text->Text().size());
    const glm::vec2 units{std::min(box.x, characters * text->FontSize() * kCharacterWidth),
                          std::min(box.y, text->FontSize() * kLineHeight)};
    const glm::vec3 scale = transform.LossyScale();
    out.half = units * glm::vec2(std::abs(scale.x), std::abs(scale.y)) * out.pixelsPerUnit * 0.5f;
    out.lift = 0;
    return true;
}

void KeepClearOfLabels::PlaceAll(const Engine::CameraComponent& camera) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    const long frame = runtime.GetTime().FrameCount();
    runtime.Scenes().FindAll(_found);
    _placements.clear();
    for (KeepClearOfLabels* label : _found) {
        label->_placedFrame = frame;
        Placement placement{};
        if (label->Measure(camera, placement)) _placements.push_back(placement);
    }
    std::sort(_placements.begin(), _placements.end(),
              [](const Placement& a, const Placement& b) { return a.depth < b.depth; });
    // Nearest first: each label rises above every nearer one it would cover, and rising
    // past one may land it on another, so it looks again until it is clear.
    for (std::size_t i = 0; i < _placements.size(); ++i) {
        Placement& p = _placements[i];
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                const Placement& q = _placements[j];
                const float gapX = std::abs(p.centre.x - q.centre.x) - (p.half.x + q.half.x);
                const float gapY = std::abs(p.centre.y + p.lift - (q.centre.y + q.lift)) - (p.half.y + q.half.y);
                if (gapX >= 0 || gapY >= _margin) continue;
                const float clear = q.centre.y + q.lift + q.half.y + _margin + p.half.y - p.centre.y;
                // Only upwards, and by more than rounding: the walk always ends.
                if (clear <= p.lift + 0.01f) continue;
                p.lift = clear;
                moved = true;
            }
        }
    }
    const float dt = runtime.GetTime().UnscaledDeltaTime();
    const glm::vec3 up = camera.GetTransform().Up();
    for (const Placement& p : _placements) {
        KeepClearOfLabels& label = *p.label;
        label._shown += (p.lift - label._shown) * std::min(1.0f, dt * label._rate);
        if (std::abs(p.lift - label._shown) < 0.05f) label._shown = p.lift;
        // Unchanged placements stay untouched, so a still scene does not lay its canvases out again.
        const glm::vec3 placed = p.base + up * (label._shown / p.pixelsPerUnit);
        if (placed != label.GetTransform().Position()) label.GetTransform().SetPosition(placed);
    }
}

}  // namespace Velkin::UI
