/*
 * Filters trigger and collision contacts by the interactor's current type, then passes the other
 * party's scene object to CheckInteraction, where the subclass decides.
 */
#include "velkin/Common/OnceObjectInteractorBase.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace Velkin {

void OnceObjectInteractorBase::OnCollisionBegin(const Engine::Collision& collision) {
    // The enum has to be qualified: inside this class the bare name finds the method, which hides
    // it.
    const Velkin::InteractionType type = InteractionType();
    if (type != Velkin::InteractionType::Both && type != Velkin::InteractionType::Collision) return;
    // Empty when an earlier hook of this contact destroyed the other party.
    if (Engine::SceneObject* other = collision.GetSceneObject()) CheckInteraction(*other);
}

void OnceObjectInteractorBase::OnTriggerBegin(Engine::Collider& other) {
    const Velkin::InteractionType type = InteractionType();
    if (type != Velkin::InteractionType::Both && type != Velkin::InteractionType::Trigger) return;
    CheckInteraction(other.GetSceneObject());
}

}  // namespace Velkin
