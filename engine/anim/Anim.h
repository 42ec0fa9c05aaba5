#pragma once

// The animation layer: keyframed clips of local transforms, state machines of clips with
// parameters, transitions, cross-fades and clip events, and a plain clip player.
//
//   auto& animator = hand.AddComponent<Engine::Animator>();
//   animator.controller = Engine::Ref<Engine::AnimatorController>(handController);
//   animator.SetTrigger("Attack");                    // the throw plays on the next frame
//
//   auto& player = resident.AddComponent<Engine::ClipPlayer>();
//   player.Play(run, 0.3f);                           // fades run in over 0.3 s
//   player.SetSpeed(1.5f);

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"

namespace Engine {

class TypeRegistry;

// The component and asset types of the animation layer, so content can name them.
void RegisterAnimTypes(TypeRegistry& types);

}  // namespace Engine
