/*
 * Lists the kill delay and the four punch and shake presets as fields, with keys that match the
 * member names exactly, capitals included.
 */
#include "velkin/Animations/TweenSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Animations {

void TweenSettings::Describe(Engine::TypeBuilder& type) {
    type.Field("killDelay", &TweenSettings::killDelay)
        .Field("UIPunch", &TweenSettings::UIPunch)
        .Field("GameplayPunch", &TweenSettings::GameplayPunch)
        .Field("UIShake", &TweenSettings::UIShake)
        .Field("GameplayShake", &TweenSettings::GameplayShake);
}

}  // namespace Velkin::Animations
