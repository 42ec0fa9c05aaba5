#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Common/OnceObjectInteractor.h"
#include "velkin/Gameplay/AimProgressionTracker.h"
#include "velkin/Gameplay/Paper.h"

namespace Velkin {

// A target along the street. The first newspaper that reaches it (or a crate blast)
// picks it: a light haptic tap, the hit effect left behind, its value in money icons
// flying to the counter, and the target gone.
class Aim : public OnceObjectInteractor<Paper> {
public:
    // Beyond these x positions the far side of the street is hard to hit from the road,
    // so the hit sphere grows there, once for each line crossed.
    static constexpr float kFarLine = -11.0f;
    static constexpr float kFartherLine = -13.0f;
    static constexpr float kFarSphereGrowth = 1.2f;

    Engine::Ref<Engine::SceneObject> _hitEffect;
    glm::vec2 _reward{1, 1};  // (min, max) of the money value, both included
    Engine::Ref<Engine::CanvasText> _label;

    bool IsHit() const { return _record->isHit; }
    int CalcReward() const { return _calcReward; }

    // Pays out and removes the target. Not guarded: the interactor already keeps a second
    // newspaper away, and a crate blast picks only targets still standing.
    void Pick();

    // Shared with the tracker, which keeps it after the target is gone.
    std::shared_ptr<const Gameplay::AimRecord> Record() const { return _record; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnInteract(Paper& paper) override;

private:
    void EnlargeFarHitSphere();

    std::shared_ptr<Gameplay::AimRecord> _record = std::make_shared<Gameplay::AimRecord>();
    int _calcReward = 0;
};

}  // namespace Velkin
