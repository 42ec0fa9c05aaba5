/*
 * Exposes a canvas group's settings by name and decides, from the groups on an object and its
 * ancestors, whether controls there accept input.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void CanvasGroup::Describe(TypeBuilder& type) {
    type.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
}

bool IsInteractableInHierarchy(const SceneObject& object) {
    // The walk starts at the object itself; one enabled, non-interactable group is enough,
    // whatever nearer groups say.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (const auto& c : t->GetSceneObject().Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->Enabled() && !group->Interactable())
                return false;
    return true;
}

}  // namespace Engine
