#pragma once

#include "velkin/Common/OnceObjectInteractorBase.h"
#include "velkin/Utilities/GameplaySugar.h"

namespace Velkin {

// Reacts once, to the first touching object that itself carries a T (a T on a parent or
// child of the touching object does not count). Objects of other kinds pass without using
// up the interaction.
template <class T>
class OnceObjectInteractor : public OnceObjectInteractorBase {
protected:
    virtual bool CanInteract(Engine::SceneObject& /*other*/) { return true; }
    virtual void OnInteract(T& target) = 0;

    void CheckInteraction(Engine::SceneObject& other) final {
        if (!Utilities::GameplaySugar::Is<T>(other)) return;
        if (isObjectInside) return;
        if (!CanInteract(other)) return;
        // Spent before the reaction runs, so contacts arriving meanwhile are ignored.
        isObjectInside = true;
        OnInteract(*other.GetComponent<T>());
    }
};

}  // namespace Velkin
