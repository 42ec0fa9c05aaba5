#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Gameplay/LevelReward.h"
#include "velkin/Pools/Pool.h"
#include "velkin/UI/ButtonListener.h"

namespace Velkin {

// The finish screen's claim button: pays the level reward with a short animation, then
// loads the next level. Leaving the screen any other way pays it when the scene starts
// loading; it is never paid twice.
//
// With a coin pool the claim pays through coins that fly from `_coinsFrom` to the money
// counter (the scene's FlyingUITarget), each adding its share as it lands; the load waits
// for the last one. What is still in flight when the scene starts loading another way is
// paid at once then, so nothing is lost.
class ClaimRewardOnClick : public UI::ButtonListener {
public:
    Engine::Ref<Engine::SceneObject> _body;
    bool _pickWithAnimation = false;
    Engine::Ref<Engine::SceneObject> _popup;
    Engine::Ref<Engine::CanvasText> _popupText;
    Engine::Ref<Pool> _coinPool;             // none: the reward is added at once
    Engine::Ref<Engine::Transform> _coinsFrom;  // where the coins rise; the panel when unset
    int _coinCount = 10;
    float _coinFlight = 0.35f;  // seconds of each coin's flight

    bool IsRewarded() const { return _isRewarded; }
    bool IsClaimed() const { return _isClaimed; }

    void OnClick() override;
    void AddRewardToMoney();
    void LoadNextScene();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    Engine::Routine Claim();
    Engine::WaitUntil CoinsLanded();
    void FadeBody(float duration);
    // False when there is nothing to fly with; the caller then pays at once.
    bool FlyRewardToCounter();
    void Pay(float amount);

    float _inFlight = 0;  // paid by coins that have not landed yet

    bool _isRewarded = false;
    bool _isClaimed = false;
    Engine::Ref<Gameplay::LevelReward> _levelReward;
};

}  // namespace Velkin
