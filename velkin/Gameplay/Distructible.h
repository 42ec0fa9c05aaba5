#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Collider.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Reward.h"
#include "velkin/Utilities/SmartScript.h"

namespace Engine {
class Collision;
}

namespace Velkin::Gameplay {

// Street furniture with an intact and a broken model and a money label above it. The
// first newspaper or crate blast breaks it for good: the models swap, windows (and
// anything set to) scatter their pieces, the label pays, and three seconds later it is
// gone. Its main colliders sit on its own object, where the contact is heard.
class Distructible : public Utilities::SmartScript {
public:
    static constexpr float kRemovalDelay = 3.0f;  // seconds of game time
    // Windows always scatter; they are told apart by their object's name.
    static constexpr const char* kWindowPrefix = "Window";

    Engine::Ref<Engine::SceneObject> _wholeObject;
    Engine::Ref<Engine::SceneObject> _brokenObject;
    // The first one also places the label, so at least one is required.
    std::vector<Engine::Ref<Engine::Collider>> _mainColliders;
    glm::vec2 _rewardCount{1, 1};  // (min, max), both included
    bool _showRewardCanvas = true;
    glm::vec3 _rewardCanvasOffset{0};
    bool _useExplosiveOnDestruct = false;

    // Breaks it once; later calls do nothing.
    void Distruct();

    bool IsTouched() const { return _isTouched; }
    Reward* RewardLabel() const { return _reward.Get(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnCollisionBegin(const Engine::Collision& collision) override;

private:
    bool Scatters() const;
    void Scatter(const WindowsSettings& windows);

    Engine::Ref<Reward> _reward;
    Engine::Ref<GameplaySettings> gs;
    bool _isTouched = false;
};

}  // namespace Velkin::Gameplay
