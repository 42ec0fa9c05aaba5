#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// The first-person throwing hand. The paper it holds disappears as it throws; the throw
// animation brings the next one back through an animation event calling TakeNewPaper,
// so the timing of the new paper belongs to the animation, not to code.
class Hand : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::Animator> animator;  // has the trigger "Attack"
    Engine::Ref<Engine::SceneObject> papersRoot;
    Engine::Ref<Engine::SceneObject> paper;     // the ordinary paper's model
    Engine::Ref<Engine::SceneObject> paperAir;  // the paper plane's model

    void ThrowPaper();
    void TakeNewPaper();

    static void Describe(Engine::TypeBuilder& type);

protected:
    // Shows the model of the paper the settings say is thrown.
    void OnStart() override;
};

}  // namespace Velkin::Gameplay
