#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// One dot of a counter row: a filled and an empty body, one of them shown.
class Dot : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::SceneObject> _onBody;
    Engine::Ref<Engine::SceneObject> _offBody;

    // Every write punches the body shown, the same value included, except while the row
    // is first drawn (the first 0.1 s after start).
    void SetIsFilled(bool value);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    float _timeSinceStart = 0;
};

}  // namespace Velkin::UI
