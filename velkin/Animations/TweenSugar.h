#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "velkin/Animations/TweenData.h"

namespace Velkin::Utilities {

// One-call punches and shakes with the presets of the tween settings, read at every call
// so that tuning the asset applies to the next effect. Each call starts a new tween and
// leaves earlier ones alone; a caller that must not stack effects keeps and kills its own
// handle.
class TweenSugar {
public:
    static Engine::Tween PunchUI(Engine::Transform& target);
    static Engine::Tween PunchGameplay(Engine::Transform& target);
    static Engine::Tween ShakeUI(Engine::Transform& target);
    static Engine::Tween ShakeGameplay(Engine::Transform& target);

private:
    static Engine::Tween Punch(Engine::Transform& target, const Animations::PunchData& data);
    static Engine::Tween Shake(Engine::Transform& target, const Animations::ShakeData& data);
};

}  // namespace Velkin::Utilities
