#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseNames.h"

namespace Velkin::Animations {

// One punch or shake as designers tune it. A fresh record is all zero with the library's
// default ease, so a preset that content leaves out is visibly inert rather than guessed.
struct TweenData {
    float duration = 0;
    // Punch: scale offset on all three axes. Shake: position strength.
    float amplitude = 0;
    Engine::Ease ease = Engine::Ease::Unset;

    static void Describe(Engine::StructFields<TweenData>& f);
};

struct PunchData : TweenData {
    int vibrato = 0;
    // How far the punch swings back beyond the start.
    float elasticity = 0;

    PunchData() = default;
    PunchData(float duration_, float amplitude_, Engine::Ease ease_, int vibrato_, float elasticity_)
        : TweenData{duration_, amplitude_, ease_}, vibrato(vibrato_), elasticity(elasticity_) {}

    static void Describe(Engine::StructFields<PunchData>& f);
};

struct ShakeData : TweenData {
    int vibrato = 0;
    float randomness = 0;

    static void Describe(Engine::StructFields<ShakeData>& f);
};

}  // namespace Velkin::Animations
