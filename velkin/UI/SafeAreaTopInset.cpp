#include "velkin/UI/SafeAreaTopInset.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasService.h"

namespace Velkin::UI {

namespace {

const Engine::Canvas* EnclosingCanvas(const Engine::Transform& from) {
    for (const Engine::Transform* t = from.Parent(); t; t = t->Parent())
        if (const auto* canvas = t->GetSceneObject().GetComponent<Engine::Canvas>()) return canvas;
    return nullptr;
}

}  // namespace

void SafeAreaTopInset::OnStart() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    const Engine::CanvasService* ui = runtime.FindService<Engine::CanvasService>();
    if (!ui) return;
    const float pixels = ui->GetSafeAreaInsets().top;
    if (pixels <= 0) return;
    const Engine::Canvas* canvas = EnclosingCanvas(GetTransform());
    const float pixelsPerUnit = canvas && canvas->Mode() == Engine::CanvasMode::ScreenSpace
                                    ? canvas->ScaleFactor(runtime.ScreenSize())
                                    : 1.0f;
    // The local position is what layout adds to the anchored position, in canvas units.
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() - glm::vec3(0, pixels / pixelsPerUnit, 0));
}

}  // namespace Velkin::UI
