/*
 * Compares the safe area with the screen once, at start, and shifts the object at most once.
 */
#include "velkin/UI/SafeZoneOffsetY.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasService.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin {

void SafeZoneOffsetY::OnStart() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // Without a canvas service the whole screen is safe.
    const Engine::CanvasService* ui = runtime.FindService<Engine::CanvasService>();
    // Only heights count: a safe area 2300 high on a 2400 screen leads to the shift, equal heights
    // do not.
    if (!ui || ui->SafeArea().size.y >= runtime.ScreenSize().y) return;
    const float offset = static_cast<float>(Utils::CoreSettings::InstanceOrDefaults().safeZoneOffset);
    GetTransform().Translate({0, offset, 0});
}

}  // namespace Velkin
