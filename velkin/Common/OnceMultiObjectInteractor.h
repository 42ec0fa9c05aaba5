#pragma once

#include "velkin/Common/OnceObjectInteractorBase.h"

namespace Velkin {

// Reacts once, to the first touching object that CanInteract accepts, whatever it carries.
class OnceMultiObjectInteractor : public OnceObjectInteractorBase {
protected:
    virtual bool CanInteract(Engine::SceneObject& other) = 0;
    virtual void OnInteract(Engine::SceneObject& other) = 0;

    void CheckInteraction(Engine::SceneObject& other) final {
        if (isObjectInside) return;
        if (!CanInteract(other)) return;
        isObjectInside = true;
        OnInteract(other);
    }
};

}  // namespace Velkin
