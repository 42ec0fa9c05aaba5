#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/ButtonListener.h"

namespace Velkin {

// A finish-screen continue: its button, or (unless `_isButton`) a release of the pointer
// anywhere, starts one scene load. It works with the reward claim on the same screen: the
// one tap that pressed the claim button, when the claim heard it first, is not also taken
// as "continue".
class FinishScreenSceneLoader : public UI::ButtonListener {
public:
    bool _isButton = false;

    bool Was() const { return _was; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;
    // Late, after the canvas has handed this frame's pointer events to the buttons: the
    // release that pressed the claim button is then always the claim's, and the screen does
    // not also move on under the claim's animation.
    void OnLateUpdate() override;
    void OnClick() override;
    virtual void LoadScene() = 0;

private:
    void SceneReload();

    bool _was = false;
    bool _isClaimClickMissed = false;
};

}  // namespace Velkin
