#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Animations/TweenData.h"
#include "velkin/Utils/SingletonData.h"

namespace Velkin::Animations {

// Project-wide tween tuning: the punch and shake presets of the one-call effects and the
// grace period before a self-removing animation takes its object away.
class TweenSettings : public Utilities::SingletonData<TweenSettings> {
public:
    static constexpr float kDefaultKillDelay = 0.05f;
    static PunchData DefaultUIPunch() { return {0.3f, 0.2f, Engine::Ease::InOutSine, 8, 1}; }
    static PunchData DefaultGameplayPunch() { return {0.2f, 0.2f, Engine::Ease::OutQuad, 10, 1}; }

    float killDelay = kDefaultKillDelay;
    PunchData UIPunch = DefaultUIPunch();
    PunchData GameplayPunch = DefaultGameplayPunch();
    ShakeData UIShake;
    ShakeData GameplayShake;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Animations
