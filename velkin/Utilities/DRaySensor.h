#pragma once

#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Layers.h"
#include "velkin/Utilities/SmartScriptAlloc.h"

namespace Velkin {

// Keeps a flag telling whether something lies ahead of the object, up to `_distance`
// along its forward axis. With a negative `_checkDelay` it looks every physics step;
// otherwise once at start and then every `_checkDelay` seconds of game time (0: every
// frame) until it is found disabled, after which it stops for good.
class DRay : public Utilities::SmartScriptAlloc {
public:
    Engine::LayerMask _layer;
    float _distance = 0;
    float _checkDelay = -1;

    bool IsHit() const { return _is; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    Engine::Routine CheckPeriodically();
    void Check();

    bool _is = false;
};

}  // namespace Velkin
