#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/ButtonListener.h"

namespace Velkin::UI {

// Opens the level the player last played.
class GoRecentLevelOnClick : public ButtonListener {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnClick() override;
};

}  // namespace Velkin::UI
