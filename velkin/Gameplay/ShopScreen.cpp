#include "velkin/Gameplay/ShopScreen.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/services/Haptics.h"
#include "engine/storage/Stores.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/CosmeticPaint.h"
#include "velkin/Gameplay/ShopRecord.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/DInput.h"
#include "velkin/Utilities/DRay.h"
#include "velkin/Utilities/DSwipes.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Animations/TweenSugar.h"

namespace Velkin::Gameplay {

namespace {

// Far enough for any preview a shop camera frames.
constexpr float kPreviewRayLength = 60.0f;

const char* CategoryTitle(ShopCategory category) {
    switch (category) {
        case ShopCategory::Outfit: return "RIDER OUTFITS";
        case ShopCategory::Bike: return "BIKE COLOURS";
        case ShopCategory::Paper: return "PAPER STYLES";
    }
    return "";
}

Engine::Stores* Stores() { return Engine::Runtime::Current().FindService<Engine::Stores>(); }

std::vector<const ShopItem*> Items(ShopCategory category) {
    const ShopCatalog* catalog = ShopCatalog::Instance();
    return catalog ? catalog->InCategory(category) : std::vector<const ShopItem*>{};
}

}  // namespace

void ShopScreen::Describe(Engine::TypeBuilder& type) {
    type.Field("_nameLabel", &ShopScreen::_nameLabel)
        .Field("_categoryLabel", &ShopScreen::_categoryLabel)
        .Field("_stateLabel", &ShopScreen::_stateLabel)
        .Field("_buyButton", &ShopScreen::_buyButton)
        .Field("_wearButton", &ShopScreen::_wearButton)
        .Field("_wearLabel", &ShopScreen::_wearLabel)
        .Field("_preview", &ShopScreen::_preview)
        .Field("_previewLayer", &ShopScreen::_previewLayer)
        .Field("_tapSlop", &ShopScreen::_tapSlop)
        .Field("_tabs", &ShopScreen::_tabs)
        .Field("_tabColor", &ShopScreen::_tabColor)
        .Field("_chosenTabColor", &ShopScreen::_chosenTabColor)
        .Field("_celebration", &ShopScreen::_celebration)
        .Method("Next", &ShopScreen::Next)
        .Method("Previous", &ShopScreen::Previous);
}

const ShopItem* ShopScreen::Shown() const {
    const std::vector<const ShopItem*> items = Items(_category);
    if (items.empty()) return nullptr;
    return items[static_cast<std::size_t>(_index) % items.size()];
}

void ShopScreen::OnStart() {
    _camera = Engine::Ref<Engine::CameraComponent>(Find<Engine::CameraComponent>());
    // The swipes come from the scene's DSwipes (found or made), shared by the process.
    Utilities::LazySugar::FindLazy<Utilities::DSwipes>();
    Engine::Ref<ShopScreen> self(this);
    _swipes = Utilities::DSwipes::SubscribeSwipeHappened([self](const SwipeData& swipe) {
        ShopScreen* screen = self.Get();
        if (!screen) return;
        screen->_swipedSinceDown = true;
        if (swipe.direction == SwipeDirection::Left) screen->Step(1);
        if (swipe.direction == SwipeDirection::Right) screen->Step(-1);
    });
    // The card opens on what the player wears.
    if (Engine::Stores* stores = Stores(); stores && ShopCatalog::Instance()) {
        if (const ShopItem* worn = ShopRecord(*stores).Equipped(_category, *ShopCatalog::Instance())) {
            const std::vector<const ShopItem*> items = Items(_category);
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == worn) _index = static_cast<int>(i);
        }
    }
    Refresh();
}

void ShopScreen::OnDestroyed() {
    if (_swipes) Utilities::DSwipes::UnsubscribeSwipeHappened(_swipes);
    _swipes = 0;
}

void ShopScreen::OnUpdate() {
    if (Utilities::DInput::IsMousePressed()) {
        _downAt = glm::vec2(Utilities::DInput::MousePosition());
        _down = !Utilities::DInput::IsMouseOverGameObject();
        _swipedSinceDown = false;
    }
    if (!Utilities::DInput::IsMouseReleased() || !_down) return;
    _down = false;
    const glm::vec2 upAt(Utilities::DInput::MousePosition());
    if (_swipedSinceDown || glm::length(upAt - _downAt) > _tapSlop) return;
    if (TapHitsPreview(upAt)) Step(1);
}

bool ShopScreen::TapHitsPreview(glm::vec2 screenPoint) const {
    const Engine::CameraComponent* camera = _camera.Get();
    const Engine::SceneObject* preview = _preview.Get();
    if (!camera || !preview) return false;
    const Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // The ray leaves from the camera's own transform, as every ray query does.
    const auto hit = Utilities::DRay::GetHit(camera->GetTransform(), ray.direction, kPreviewRayLength, _previewLayer);
    const Engine::Collider* collider = hit ? hit->collider.Get() : nullptr;
    return collider && collider->GetTransform().IsChildOf(preview->GetTransform());
}

void ShopScreen::SelectCategory(ShopCategory category) {
    _category = category;
    _index = 0;
    if (Engine::Stores* stores = Stores(); stores && ShopCatalog::Instance()) {
        const ShopItem* worn = ShopRecord(*stores).Equipped(category, *ShopCatalog::Instance());
        const std::vector<const ShopItem*> items = Items(category);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == worn) _index = static_cast<int>(i);
    }
    Refresh();
}

void ShopScreen::Step(int by) {
    const int count = static_cast<int>(Items(_category).size());
    if (count == 0) return;
    _index = ((_index + by) % count + count) % count;
    if (Engine::SceneObject* preview = _preview.Get()) Utilities::TweenSugar::PunchGameplay(preview->GetTransform());
    Refresh();
}

void ShopScreen::BuyShown() {
    const ShopItem* item = Shown();
    Engine::Stores* stores = Stores();
    Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db();
    if (!item || !stores || !db) return;
    ShopRecord record(*stores);
    if (record.Buy(*item, db->Money) == ShopRecord::BuyResult::Bought) {
        record.Equip(*item);
        const Engine::SceneObject* celebration = _celebration.Get();
        if (const Engine::SceneObject* preview = _preview.Get(); celebration && preview)
            Engine::Instantiate(*celebration, preview->GetTransform().Position() + glm::vec3(0, 1.2f, 0), glm::quat(1, 0, 0, 0));
        if (auto* haptics = Engine::Runtime::Current().FindService<Engine::HapticService>())
            haptics->Pulse(Engine::HapticPreset::Medium);
    }
    Refresh();
}

void ShopScreen::WearShown() {
    const ShopItem* item = Shown();
    Engine::Stores* stores = Stores();
    if (!item || !stores) return;
    ShopRecord(*stores).Equip(*item);
    Refresh();
}

void ShopScreen::Refresh() {
    const ShopItem* item = Shown();
    const std::vector<const ShopItem*> items = Items(_category);
    if (Engine::CanvasText* label = _categoryLabel.Get()) label->SetText(CategoryTitle(_category));
    for (std::size_t i = 0; i < _tabs.size(); ++i)
        if (Engine::Graphic* tab = _tabs[i].Get())
            tab->SetColor(i == static_cast<std::size_t>(_category) ? _chosenTabColor : _tabColor);
    if (Engine::CanvasText* label = _nameLabel.Get()) label->SetText(item ? item->name : "");
    Engine::Stores* stores = Stores();
    const bool owned = item && stores && ShopRecord(*stores).Owns(*item);
    const ShopItem* worn =
        stores && ShopCatalog::Instance() ? ShopRecord(*stores).Equipped(_category, *ShopCatalog::Instance()) : nullptr;
    // The plain look is worn when nothing else is.
    const bool wearing = item && (worn == item || (!worn && item->price <= 0));
    if (Engine::CanvasText* label = _stateLabel.Get()) {
        const std::string position = std::to_string(_index + 1) + " / " + std::to_string(items.size());
        label->SetText(wearing ? "WEARING  " + position : owned ? "OWNED  " + position : position);
    }
    if (UI::PurchaseButton* buy = _buyButton.Get()) {
        buy->GetSceneObject().SetActive(item && !owned);
        if (item && !owned) {
            buy->SetCost(static_cast<float>(item->price));
            if (Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db())
                buy->UpdateInteractivity(db->Money.Value());
        }
    }
    if (Engine::SceneObject* wear = _wearButton.Get()) {
        wear->SetActive(owned);
        if (auto* button = wear->GetComponent<UI::DButton>()) button->SetIsInteractive(!wearing);
        if (Engine::CanvasText* label = _wearLabel.Get()) label->SetText(wearing ? "WEARING" : "WEAR");
    }
    for (CosmeticPaint* paint : Finds<CosmeticPaint>())
        if (paint->_category == _category) paint->Paint(item && item->price > 0 ? item : nullptr);
}

void ShopTabOnClick::Describe(Engine::TypeBuilder& type) { type.Field("_category", &ShopTabOnClick::_category); }

void ShopTabOnClick::OnClick() {
    if (auto* screen = Find<ShopScreen>()) screen->SelectCategory(_category);
}

void ShopStepOnClick::Describe(Engine::TypeBuilder& type) { type.Field("_step", &ShopStepOnClick::_step); }

void ShopStepOnClick::OnClick() {
    if (auto* screen = Find<ShopScreen>()) screen->Step(_step);
}

void ShopBuyOnClick::OnClick() {
    if (auto* screen = Find<ShopScreen>()) screen->BuyShown();
}

void ShopWearOnClick::OnClick() {
    if (auto* screen = Find<ShopScreen>()) screen->WearShown();
}

}  // namespace Velkin::Gameplay
