#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Utilities/SmartScript.h"

namespace Engine {
class Collision;
}

namespace Velkin::Gameplay {

// A crate of explosive. Only a newspaper sets it off (a neighbour's blast does not): it
// knocks out and throws the living residents and dogs around it, breaks the destructibles
// and picks the targets, with a short burst of slow motion, and is gone at once while its
// effect plays on.
class TNT : public Utilities::SmartScript {
public:
    // Seconds of real time the blast holds the game slowed, at least.
    static constexpr float kSlowMotionDuration = 0.6f;
    // The blast lifts the bodies it throws.
    static constexpr float kUpwardModifier = 0.65f;

    Engine::Ref<Engine::SceneObject> _explosionFX;

    void Explosion();
    // Pays nothing: only a newspaper hit pays for an enemy.
    void KillEnemy(Enemy& enemy);

    bool HasExploded() const { return _hasExploded; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnCollisionBegin(const Engine::Collision& collision) override;

private:
    TNTSettings Settings() const;

    Engine::Ref<SlowMotionController> _slowMotion;
    // Two papers can reach it in one step; the crate goes only at the end of the frame.
    bool _hasExploded = false;
};

}  // namespace Velkin::Gameplay
