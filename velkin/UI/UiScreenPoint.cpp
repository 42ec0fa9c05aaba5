#include "velkin/UI/UiScreenPoint.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasService.h"
#include "engine/ui/RectTransform.h"

namespace Velkin::UI {

namespace {

const Engine::RectTransform* LaidOutRect(const Engine::Transform& element) {
    Engine::CanvasService* ui = Engine::Runtime::Current().FindService<Engine::CanvasService>();
    const auto* rect = element.GetSceneObject().GetComponent<Engine::RectTransform>();
    if (!ui || !rect) return nullptr;
    ui->LayoutFor(*rect);
    return rect->IsLaidOut() && rect->LayoutPass() != 0 ? rect : nullptr;
}

glm::vec2 PivotPoint(const Engine::RectTransform& rect) {
    // Scaling happens about the pivot, so this point does not depend on the element's scale.
    const Engine::ScreenRect& r = rect.LaidOutRect();
    return r.min + rect.Pivot() * r.size;
}

// Pixels per unit of local position: what the nearest laid-out ancestor was drawn with. A
// canvas root needs no rectangle of its own; its children are drawn at its scale factor.
float PixelsPerUnit(const Engine::Transform& element) {
    for (const Engine::Transform* t = element.Parent(); t; t = t->Parent()) {
        if (const auto* rect = t->GetSceneObject().GetComponent<Engine::RectTransform>(); rect && rect->IsLaidOut())
            return rect->LaidOutScale();
        if (const auto* canvas = t->GetSceneObject().GetComponent<Engine::Canvas>(); canvas && canvas->Mode() == Engine::CanvasMode::ScreenSpace)
            return canvas->ScaleFactor(Engine::Runtime::Current().ScreenSize());
    }
    return 1.0f;
}

}  // namespace

std::optional<glm::vec2> UiScreenPoint::Of(const Engine::Transform& element) {
    const Engine::RectTransform* rect = LaidOutRect(element);
    if (!rect) return std::nullopt;
    return PivotPoint(*rect);
}

std::optional<glm::vec3> UiScreenPoint::LocalPositionFor(const Engine::Transform& element, glm::vec2 screenPoint) {
    const Engine::RectTransform* rect = LaidOutRect(element);
    if (!rect) return std::nullopt;
    const float perUnit = PixelsPerUnit(element);
    if (perUnit <= 0.0f) return std::nullopt;
    const glm::vec2 offset = (screenPoint - PivotPoint(*rect)) / perUnit;
    const glm::vec3 local = element.LocalPosition();
    return glm::vec3(local.x + offset.x, local.y + offset.y, local.z);
}

}  // namespace Velkin::UI
