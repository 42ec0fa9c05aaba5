#pragma once

#include "engine/core/Component.h"

namespace Engine {

class TypeBuilder;

// Settings for a whole subtree of UI: `alpha` multiplies into every graphic below
// (nested groups multiply), `blocksRaycasts` off makes the subtree transparent to the
// pointer, `interactable` off tells controls below (sliders, buttons) to ignore input.
// Pointer events still reach plain handlers under a non-interactable group; controls
// ask IsInteractableInHierarchy.
class CanvasGroup : public Component {
public:
    CanvasGroup() { AddKinds(kKindUiGroup); }
    static void Describe(TypeBuilder& type);

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; UiChanged(); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; UiChanged(); }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

class SceneObject;
// False when an enabled canvas group on `object` or an ancestor is not interactable.
bool IsInteractableInHierarchy(const SceneObject& object);

}  // namespace Engine
