#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/ButtonListener.h"

namespace Velkin::UI {

// Opens one fixed level (level select, debug menus).
class LoadLevelOnClick : public ButtonListener {
public:
    int levelNumber = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnClick() override;
};

}  // namespace Velkin::UI
