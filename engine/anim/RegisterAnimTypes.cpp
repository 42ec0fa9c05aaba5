/*
 * Enters the four animation types into the caller's registry, one Register call for each.
 */
#include "engine/anim/Anim.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterAnimTypes(TypeRegistry& types) {
    types.Register<AnimationClip>();
    types.Register<AnimatorController>();
    types.Register<Animator>();
    types.Register<ClipPlayer>();
}

}  // namespace Engine
