#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Cameras/ShakeProfile.h"

namespace Velkin::Cameras {

// An impact felt through the view: whenever its object is switched on (a hit effect, an
// explosion, an attacker's warning mark), the scene's main camera shakes with the profile.
// A scene without a MainCameraShaker stays still.
class ShakeCameraOnEnable : public Engine::Component {
public:
    Engine::Ref<ShakeProfile> _profile;

    static void Describe(Engine::TypeBuilder& type) { type.Field("_profile", &ShakeCameraOnEnable::_profile); }

protected:
    void OnEnabled() override;
};

}  // namespace Velkin::Cameras
