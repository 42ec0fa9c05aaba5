#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Layers.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/Graphic.h"
#include "glm/vec2.hpp"
#include "velkin/Gameplay/ShopCatalog.h"
#include "velkin/UI/ButtonListener.h"
#include "velkin/UI/PurchaseButton.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// The shop: one card at a time of the chosen category, moved along by a swipe (left for
// the next, right for the one before), by the arrow buttons or by a tap on the 3D preview,
// found with a ray from the camera. The card's item is shown on the preview whether it is
// owned or not; the buy button (a PurchaseButton: deaf while the money falls short) shows
// for items not owned, the wear button for the rest.
class ShopScreen : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::CanvasText> _nameLabel;
    Engine::Ref<Engine::CanvasText> _categoryLabel;
    Engine::Ref<Engine::CanvasText> _stateLabel;  // "OWNED", "WEARING", "1 / 4"
    Engine::Ref<UI::PurchaseButton> _buyButton;
    Engine::Ref<Engine::SceneObject> _wearButton;
    Engine::Ref<Engine::CanvasText> _wearLabel;
    Engine::Ref<Engine::SceneObject> _preview;  // the turntable; taps on its colliders turn the card
    Engine::LayerMask _previewLayer;
    float _tapSlop = 24;  // screen pixels a tap may travel and still be a tap
    // The category tabs' faces in category order: the chosen one takes the highlight.
    std::vector<Engine::Ref<Engine::Graphic>> _tabs;
    Engine::Color _tabColor{0.11f, 0.17f, 0.27f, 1};
    Engine::Color _chosenTabColor{1, 0.54f, 0.24f, 1};
    // Made at the preview on every purchase (a burst of confetti); may be unset.
    Engine::Ref<Engine::SceneObject> _celebration;

    static void Describe(Engine::TypeBuilder& type);

    void SelectCategory(ShopCategory category);
    void Step(int by);
    void Next() { Step(1); }
    void Previous() { Step(-1); }
    void BuyShown();
    void WearShown();

    ShopCategory Category() const { return _category; }
    int Index() const { return _index; }
    // The card's item; null when the category has none.
    const ShopItem* Shown() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void Refresh();
    bool TapHitsPreview(glm::vec2 screenPoint) const;

    ShopCategory _category = ShopCategory::Outfit;
    int _index = 0;
    std::uint64_t _swipes = 0;
    glm::vec2 _downAt{0};
    bool _down = false;
    bool _swipedSinceDown = false;
    Engine::Ref<Engine::CameraComponent> _camera;
};

class ShopTabOnClick : public UI::ButtonListener {
public:
    ShopCategory _category = ShopCategory::Outfit;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnClick() override;
};

class ShopStepOnClick : public UI::ButtonListener {
public:
    int _step = 1;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnClick() override;
};

class ShopBuyOnClick : public UI::ButtonListener {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnClick() override;
};

class ShopWearOnClick : public UI::ButtonListener {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnClick() override;
};

}  // namespace Velkin::Gameplay
