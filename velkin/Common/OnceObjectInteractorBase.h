#pragma once

#include "engine/core/SceneObject.h"
#include "velkin/Common/InteractionType.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Turns the contacts of its object into one reaction: trigger contacts and collisions
// (as InteractionType() allows, read afresh on every contact) hand the other party's scene
// object to CheckInteraction, and a subclass accepts the first one that suits it. Once
// accepted, the interactor is spent for the rest of its life; disabling and enabling it
// does not reopen it.
class OnceObjectInteractorBase : public Utilities::SmartScript {
public:
    virtual Velkin::InteractionType InteractionType() const { return Velkin::InteractionType::Both; }
    bool IsObjectInside() const { return isObjectInside; }

protected:
    void OnCollisionBegin(const Engine::Collision& collision) override;
    void OnTriggerBegin(Engine::Collider& other) override;

    virtual void CheckInteraction(Engine::SceneObject& other) = 0;

    bool isObjectInside = false;
};

}  // namespace Velkin
