#include "velkin/Gameplay/ClaimRewardOnClick.h"

#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/UI/NumberText.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin {

using Utilities::LazySugar;

namespace {
constexpr float kClaimAnimationDuration = 0.5f;
constexpr float kPayDelay = 0.2f;
}  // namespace

void ClaimRewardOnClick::OnStart() {
    _levelReward = Find<Gameplay::LevelReward>(false);
    auto* machine = LazySugar::FindLazy<Core::GameStateMachine>();
    if (!machine) return;
    const Engine::Ref<ClaimRewardOnClick> self(this);
    machine->On<Core::SceneLoading>([self] {
        if (ClaimRewardOnClick* claim = self.Get()) claim->AddRewardToMoney();
    });
}

void ClaimRewardOnClick::OnClick() { StartRoutine(Claim()); }

void ClaimRewardOnClick::AddRewardToMoney() {
    if (_isRewarded) return;
    _isRewarded = true;
    Gameplay::LevelReward* levelReward = _levelReward.Get();
    auto* db = LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    if (!levelReward || !db) return;
    const float reward = levelReward->Reward();
    db->Money.SetValue(db->Money.Value() + reward);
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
        const Engine::Ref<Engine::Graphic> ref(graphic);
        Engine::Tweens::To([ref] { return ref.Get() ? ref->Alpha() : 0.0f; },
                           [ref](float alpha) {
                               if (Engine::Graphic* g = ref.Get()) g->SetAlpha(alpha);
                           },
                           0.0f, duration)
            .SetTarget(Engine::Ref<Engine::Object>(graphic));
    }
}

Engine::Routine ClaimRewardOnClick::Claim() {
    if (_isClaimed) co_return;
    _isClaimed = true;

    FadeBody(_pickWithAnimation ? kClaimAnimationDuration : 0.0f);
    if (Engine::SceneObject* popup = _popup.Get()) popup->SetActive(true);
    if (Engine::CanvasText* text = _popupText.Get()) {
        const float reward = _levelReward.Get() ? _levelReward->Reward() : 0.0f;
        text->SetText(UI::NumberText::PlusSign(UI::NumberText::General(reward)));
    }
    if (_pickWithAnimation)
        if (Engine::SceneObject* body = _body.Get())
            Engine::Tweens::Scale(body->GetTransform(), glm::vec3(0.3f), kClaimAnimationDuration).SetRelative();

    co_await Engine::WaitSeconds{kPayDelay};
    AddRewardToMoney();
    co_await Engine::WaitSeconds{Utils::CoreSettings::InstanceOrDefaults().loadNextSceneDelayForClaimButton};
    LoadNextScene();
}

}  // namespace Velkin
