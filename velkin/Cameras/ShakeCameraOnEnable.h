#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Cameras/ShakeProfile.h"

namespace Velkin::Cameras {

// An impact felt through the view: whenever its object is switched on (a hit effect, an
// explosion, an attacker's warning mark), the scene's main camera shakes with the profile
// and, with a `_flash` above 0, the scene's ScreenFlash lights the view to that strength.
// A scene without a MainCameraShaker (or a ScreenFlash) stays still (or dark).
class ShakeCameraOnEnable : public Engine::Component {
public:
    Engine::Ref<ShakeProfile> _profile;
    float _flash = 0.0f;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;
};

}  // namespace Velkin::Cameras
