#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/VirtualCamera.h"
#include "velkin/Cameras/ShakeProfile.h"

namespace Velkin::Cameras {

// Shakes the virtual camera on its own object with a profile. The camera's noise stage
// (its amplitude and frequency gains) is the shake; the shaker only drives the gains.
class CameraShaker : public Engine::Component {
public:
    // Remembers the profile and starts its shake after the profile's delay. A new request
    // while one runs takes over once its own delay has passed. An unset profile only finds
    // the camera.
    void Shake(ShakeProfile* profile);
    // Starts the stored profile's shake now; scheduled by name ("ShakeUsingProfile").
    void ShakeUsingProfile();

    Engine::VirtualCamera* Camera() const { return _vcam.Get(); }
    ShakeProfile* Profile() const { return _shakeProfile.Get(); }
    float ShakeTimeLeft() const { return _shakeTimer; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnUpdate() override;

private:
    Engine::Ref<Engine::VirtualCamera> _vcam;
    Engine::Ref<ShakeProfile> _shakeProfile;
    float _shakeTimer = 0.0f;
};

}  // namespace Velkin::Cameras
