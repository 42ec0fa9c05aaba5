#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// The money marker above a destructible: "+N" on a small world-space canvas, and N
// flying money icons when the destructible breaks. Initialised once by its destructible,
// hit at most once, then gone.
class Reward : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::SceneObject> _hitEffect;
    Engine::Ref<Engine::CanvasText> _label;
    Engine::Ref<Engine::Canvas> canvas;
    int _reward = 0;

    void Init(bool showCanvas, int reward);
    // Needs the scene's FlyingUISpawner to pay.
    void Hit();

    static void Describe(Engine::TypeBuilder& type);

private:
    void BreakLamp();
};

}  // namespace Velkin
