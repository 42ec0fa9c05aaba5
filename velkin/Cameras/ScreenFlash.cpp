#include "velkin/Cameras/ScreenFlash.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Cameras {

void ScreenFlash::OnStart() {
    _graphic = GetSceneObject().GetComponent<Engine::Graphic>();
    Show();
}

void ScreenFlash::Flash(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= _alpha) return;
    _alpha = _peak = alpha;
    Show();
}

void ScreenFlash::OnUpdate() {
    if (_alpha <= 0.0f) return;
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    if (time.TimeScale() <= 0.0f) return;  // a pause holds the flash where it is
    const float fall = _fadeTime > 0.0f ? _peak * time.UnscaledDeltaTime() / _fadeTime : _peak;
    _alpha = std::max(0.0f, _alpha - fall);
    Show();
}

void ScreenFlash::Show() {
    Engine::Graphic* graphic = _graphic.Get();
    if (!graphic) return;
    Engine::Color color = graphic->GetColor();
    color.a = _alpha;
    graphic->SetColor(color);
}

void ScreenFlash::Describe(Engine::TypeBuilder& type) { type.Field("_fadeTime", &ScreenFlash::_fadeTime); }

}  // namespace Velkin::Cameras
