#include "velkin/Gameplay/ClaimRewardOnClick.h"

#include <algorithm>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/UI/FlyingUIMarks.h"
#include "velkin/UI/NumberText.h"
#include "velkin/UI/UiScreenPoint.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin {

using Utilities::LazySugar;

namespace {
constexpr float kClaimAnimationDuration = 0.5f;
// Seconds from the start of the claim to the payment. It is shorter than the panel's fade, so the
// coins leave while the panel is still fading.
constexpr float kPayDelay = 0.2f;
// Coins leave one after another so they read as a stream, not a single blob.
constexpr float kCoinStagger = 0.025f;
constexpr float kCoinScatter = 60.0f;  // screen pixels around the start point
}  // namespace

void ClaimRewardOnClick::OnStart() {
    // The coins are made when the window opens, not in the frame of the press.
    if (Pool* pool = _coinPool.Get(); pool && pool->IdleCount() == 0 && !pool->_poolType.IsEmpty()) pool->Init(nullptr);
    _levelReward = Find<Gameplay::LevelReward>(false);
    auto* machine = LazySugar::FindLazy<Core::GameStateMachine>();
    if (!machine) return;
    // The callback holds a Ref instead of a bare pointer, because the state machine may still
    // raise the event after this button is gone; Get then yields null and nothing is paid.
    const Engine::Ref<ClaimRewardOnClick> self(this);
    machine->On<Core::SceneLoading>([self] {
        if (ClaimRewardOnClick* claim = self.Get()) claim->AddRewardToMoney();
    });
}

void ClaimRewardOnClick::OnClick() { StartRoutine(Claim()); }

void ClaimRewardOnClick::AddRewardToMoney() {
    // Three cases meet here. Before any payment the whole reward is added below; with coins in the
    // air only the remainder is added; after everything has landed _inFlight is 0 and Pay returns
    // without touching the balance.
    if (_isRewarded) {
        // Coins still on their way when the scene goes: their money lands now.
        Pay(_inFlight);
        return;
    }
    _isRewarded = true;
    Gameplay::LevelReward* levelReward = _levelReward.Get();
    if (!levelReward) return;
    _inFlight = levelReward->Reward();
    Pay(_inFlight);
}

void ClaimRewardOnClick::Pay(float amount) {
    // The cap prevents double payment. With a reward of 100 and ten coins, three landed coins have
    // paid 30; if the scene then starts loading, the remaining 70 are paid at once, and a coin
    // landing later is capped to 0.
    amount = std::min(amount, _inFlight);
    if (amount <= 0) return;
    // Lowered even when no database is found, so the wait in CoinsLanded can still end.
    _inFlight -= amount;
    if (auto* db = LazySugar::FindLazy<Databases::GameProgressionDatabase>()) db->Money.SetValue(db->Money.Value() + amount);
}

bool ClaimRewardOnClick::FlyRewardToCounter() {
    Pool* pool = _coinPool.Get();
    Gameplay::LevelReward* levelReward = _levelReward.Get();
    auto* target = Find<UI::FlyingUITarget>();
    Engine::Transform* from = _coinsFrom.Get();
    if (!from && _body.Get()) from = &_body->GetTransform();
    if (_isRewarded || !pool || !levelReward || !target || !from || _coinCount <= 0) return false;
    const auto start = UI::UiScreenPoint::Of(*from);
    const auto end = UI::UiScreenPoint::Of(target->GetTransform());
    if (!start || !end) return false;

    _isRewarded = true;
    _inFlight = levelReward->Reward();
    const float share = _inFlight / static_cast<float>(_coinCount);
    const Engine::Ref<ClaimRewardOnClick> self(this);
    for (int i = 0; i < _coinCount; ++i) {
        Engine::Transform& coin = pool->Spawn(glm::vec3(*start, 0.0f)).GetTransform();
        const glm::vec2 rise = *start + glm::vec2(Utilities::DMath::RandomPointInsideBox(kCoinScatter));
        const glm::vec3 at = UI::UiScreenPoint::LocalPositionFor(coin, rise).value_or(coin.LocalPosition());
        coin.SetLocalPosition(at);
        const glm::vec3 to = UI::UiScreenPoint::LocalPositionFor(coin, *end).value_or(at);
        const bool last = i + 1 == _coinCount;
        // The last coin brings whatever rounding left over, so the coins add up to the reward.
        Engine::Tweens::MoveLocal(coin, to, _coinFlight)
            .SetDelay(kCoinStagger * static_cast<float>(i))
            .SetEase(Engine::Ease::InQuad)
            .OnComplete([self, share, last] {
                if (ClaimRewardOnClick* claim = self.Get()) claim->Pay(last ? claim->_inFlight : share);
            });
    }
    return true;
}

void ClaimRewardOnClick::LoadNextScene() {
    auto* level = Find<Gameplay::Level>(false);
    if (auto* loader = LazySugar::FindLazy<Core::SceneLoader>()) loader->LoadLevel(level->GetNextSceneNumber());
}

void ClaimRewardOnClick::FadeBody(float duration) {
    Engine::SceneObject* body = _body.Get();
    if (!body) return;
    // Only the graphics showing now: a hidden part of the panel stays as it is.
    for (Engine::Graphic* graphic : body->GetComponentsInChildren<Engine::Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) continue;
        if (duration <= 0) {
            graphic->SetAlpha(0);
            continue;
        }
        // The tween runs over many frames and the graphic may be removed meanwhile, so both
        // callbacks look it up again each time.
        const Engine::Ref<Engine::Graphic> ref(graphic);
        Engine::Tweens::To([ref] { return ref.Get() ? ref->Alpha() : 0.0f; },
                           [ref](float alpha) {
                               if (Engine::Graphic* g = ref.Get()) g->SetAlpha(alpha);
                           },
                           0.0f, duration)
            .SetTarget(Engine::Ref<Engine::Object>(graphic));
    }
}

// Built outside the routine: a lambda held in a coroutine's frame has no linkage, which
// batched builds reject.
Engine::WaitUntil ClaimRewardOnClick::CoinsLanded() {
    // Reaches zero through the last coin or through the payment made when the scene starts
    // loading. A reward of 0 ends the wait at once.
    return Engine::WaitUntil{[this] { return _inFlight <= 0; }};
}

Engine::Routine ClaimRewardOnClick::Claim() {
    // Each press starts a new routine, so the flag is what stops a second press from replaying the
    // popup and loading the level again.
    if (_isClaimed) co_return;
    _isClaimed = true;

    FadeBody(_pickWithAnimation ? kClaimAnimationDuration : 0.0f);
    if (Engine::SceneObject* popup = _popup.Get()) popup->SetActive(true);
    if (Engine::CanvasText* text = _popupText.Get()) {
        const float reward = _levelReward.Get() ? _levelReward->Reward() : 0.0f;
        text->SetText(UI::NumberText::PlusSign(UI::NumberText::General(reward)));
    }
    // The scale is relative: 0.3 is added on each axis, so a panel at scale 1 grows to 1.3 while
    // it fades.
    if (_pickWithAnimation)
        if (Engine::SceneObject* body = _body.Get())
            Engine::Tweens::Scale(body->GetTransform(), glm::vec3(0.3f), kClaimAnimationDuration).SetRelative();

    co_await Engine::WaitSeconds{kPayDelay};
    if (FlyRewardToCounter()) co_await CoinsLanded();
    else AddRewardToMoney();
    co_await Engine::WaitSeconds{Utils::CoreSettings::InstanceOrDefaults().loadNextSceneDelayForClaimButton};
    LoadNextScene();
}

void ClaimRewardOnClick::Describe(Engine::TypeBuilder& type) {
    type.Field("_body", &ClaimRewardOnClick::_body)
        .Field("_pickWithAnimation", &ClaimRewardOnClick::_pickWithAnimation)
        .Field("_popup", &ClaimRewardOnClick::_popup)
        .Field("_popupText", &ClaimRewardOnClick::_popupText)
        .Field("_coinPool", &ClaimRewardOnClick::_coinPool)
        .Field("_coinsFrom", &ClaimRewardOnClick::_coinsFrom)
        .Field("_coinCount", &ClaimRewardOnClick::_coinCount)
        .Field("_coinFlight", &ClaimRewardOnClick::_coinFlight);
}

}  // namespace Velkin
