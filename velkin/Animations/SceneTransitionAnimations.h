#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Switches a fade-out overlay on when the scene starts to load, after the loader's first
// delay, so the screen is covered by the time the scene switches.
class SceneTransitionAnimations : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::SceneObject> _fadeOut;  // optional

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    void FadeOut();
};

}  // namespace Velkin
