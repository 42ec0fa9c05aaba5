#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/Graphic.h"

namespace Velkin::Cameras {

// A flash of the whole view (an explosion's light): the full-screen graphic on this object
// lights up to the asked strength and fades out over `_fadeTime` real seconds, so slow
// motion after a blast does not hold the screen white; stopped time (a pause) holds it.
class ScreenFlash : public Engine::Component {
public:
    float _fadeTime = 0.25f;

    // Raises the flash to `alpha` (0..1); a weaker flash during a stronger one changes nothing.
    void Flash(float alpha);
    float Alpha() const { return _alpha; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show();

    Engine::Ref<Engine::Graphic> _graphic;
    float _alpha = 0.0f;
    float _peak = 0.0f;
};

}  // namespace Velkin::Cameras
