#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Gameplay/LevelReward.h"
#include "velkin/UI/ButtonListener.h"

namespace Velkin {

// The finish screen's claim button: pays the level reward with a short animation, then
// loads the next level. Leaving the screen any other way pays it when the scene starts
// loading; it is never paid twice.
class ClaimRewardOnClick : public UI::ButtonListener {
public:
    Engine::Ref<Engine::SceneObject> _body;
    bool _pickWithAnimation = false;
    Engine::Ref<Engine::SceneObject> _popup;
    Engine::Ref<Engine::CanvasText> _popupText;

    bool IsRewarded() const { return _isRewarded; }
    bool IsClaimed() const { return _isClaimed; }

    void OnClick() override;
    void AddRewardToMoney();
    void LoadNextScene();

    static void Describe(Engine::TypeBuilder& type) {
        type.Field("_body", &ClaimRewardOnClick::_body)
            .Field("_pickWithAnimation", &ClaimRewardOnClick::_pickWithAnimation)
            .Field("_popup", &ClaimRewardOnClick::_popup)
            .Field("_popupText", &ClaimRewardOnClick::_popupText);
    }

protected:
    void OnStart() override;

private:
    Engine::Routine Claim();
    void FadeBody(float duration);

    bool _isRewarded = false;
    bool _isClaimed = false;
    Engine::Ref<Gameplay::LevelReward> _levelReward;
};

}  // namespace Velkin
