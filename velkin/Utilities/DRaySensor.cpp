/*
 * Keeps a hit flag current by casting a ray forward, either from the physics step or from a
 * routine. The sign of _checkDelay picks the path, so the tests in OnStart and OnFixedUpdate must
 * stay complementary.
 */
#include "velkin/Utilities/DRaySensor.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/DRay.h"

namespace Velkin {

void DRay::Describe(Engine::TypeBuilder& type) {
    type.Field("_layer", &DRay::_layer).Field("_distance", &DRay::_distance).Field("_checkDelay", &DRay::_checkDelay);
}

// The Utilities qualifier is needed because plain DRay names this class here.
void DRay::Check() { _is = Utilities::DRay::IsForwardHit(GetTransform(), _distance, _layer); }

void DRay::OnStart() {
    if (_checkDelay >= 0) StartRoutine(CheckPeriodically());
}

void DRay::OnFixedUpdate() {
    if (_checkDelay < 0) Check();
}

Engine::Routine DRay::CheckPeriodically() {
    while (Enabled()) {
        Check();
        if (_checkDelay > 0)
            co_await Engine::WaitSeconds{_checkDelay};
        else
            co_await Engine::NextFrame{};
    }
}

}  // namespace Velkin
