#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/SlowMotionController.h"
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
    // While the game is greyed for an attack (or a prompt) the hand drops by this local
    // offset, so an attacker held low in front of the rider is never behind it, and rises
    // back afterwards; `_dipRate` is how fast it gets there, per second of real time.
    glm::vec3 _attackDip{0};
    float _dipRate = 10;

    void ThrowPaper();
    void TakeNewPaper();

    static void Describe(Engine::TypeBuilder& type);

protected:
    // Shows the model of the paper the settings say is thrown.
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Ref<SlowMotionController> _slowMotion;
    glm::vec3 _dipApplied{0};
};

}  // namespace Velkin::Gameplay
