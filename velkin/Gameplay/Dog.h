#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/Enemy.h"

namespace Velkin::Gameplay {

// A resident's dog: it chases like its owner but lunges from its own, shorter range and
// needs no strike clip, since it connects by reaching the rider.
class Dog : public Enemy {
public:
    // Measured before the step's movement.
    static constexpr float kBiteDistance = 1.5f;
    // Just inside the bite, so the lunge still connects.
    static constexpr float kLungeHoldDistance = 1.45f;

    void Attack() override;
    void Death() override;
    void StopSlowMotion() { WithdrawSlowMotion(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

}  // namespace Velkin::Gameplay
