#include "velkin/UI/UISettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::UI {

void UISettings::Describe(Engine::TypeBuilder& type) {
    type.Field("winWindowOpenDelay", &UISettings::winWindowOpenDelay).AtLeast(0).Required()
        .Field("loseWindowOpenDelay", &UISettings::loseWindowOpenDelay).AtLeast(0).Required();
}

}  // namespace Velkin::UI
