#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Placed on a renderer's object in a street part: each time that renderer comes into view,
// after `_handShowDelay` seconds of game time, a hand prompt (the gameplay settings'
// `stickyHandPrefab`) appears on the main canvas pointing at the owner.
//
// An owner that only matters once the rider is near, such as a resident who has not seen
// the rider yet, sets `_showWithin`: the prompt then waits, instead, until the rider comes
// within that many units (once per approach). `_promptText`, when set, replaces the
// prompt's own words, so one prompt template serves "TAP!" and "Tap him!".
class StickyHandOwner : public Utilities::SmartScript {
public:
    float _handShowDelay = 0;
    glm::vec3 _screenDisplaySwift{0};  // world offset from the owner the hand points at
    float _showWithin = 0;             // 0: on coming into view
    std::string _promptText;           // empty: the template's text

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnBecameVisible() override;
    void OnUpdate() override;

private:
    Engine::Routine ShowHand();

    Engine::Ref<Engine::Transform> _rider;
    bool _riderSearched = false;
    bool _riderWasNear = false;
    bool _reportedMissingPrompt = false;
};

// The prompt itself: it follows its target's screen point and holds the game in greyed
// slow motion while shown. The first tap hides it (and, being a tap, also throws); it keeps
// following, invisible, until the target is gone, and then removes itself in that frame.
class StickyHand : public Utilities::SmartScript {
public:
    float _slowMoFactor = 0;  // reserved; slow motion comes from the controller's own settings
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::CanvasText> _label;  // the prompt's words, replaceable by its owner
    Engine::Ref<Engine::Transform> target;
    glm::vec3 screenDisplaySwift{0};

    // Places the prompt on the screen point of the target plus its offset.
    void AlignToTarget();
    // Hides the prompt and withdraws its slow-motion request; again, it changes nothing.
    void Close();

    bool IsShown() const;
    // Replaces the prompt's words (nothing happens without a label).
    void SetText(const std::string& text);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Ref<Engine::CameraComponent> _camera;
    Engine::Ref<Engine::Transform> _player;
    bool _isVisible = false;
};

}  // namespace Velkin
