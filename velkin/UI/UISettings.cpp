/*
 * Publishes the win and lose window delays as separate fields, so content can set each
 * independently.
 */
#include "velkin/UI/UISettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::UI {

void UISettings::Describe(Engine::TypeBuilder& type) {
    type.Field("winWindowOpenDelay", &UISettings::winWindowOpenDelay)
        .Field("loseWindowOpenDelay", &UISettings::loseWindowOpenDelay);
}

}  // namespace Velkin::UI
