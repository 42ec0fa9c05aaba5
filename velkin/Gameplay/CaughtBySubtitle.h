#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// The lose window's subtitle: who reached the rider, read from the attackers when the
// window opens, so a dog's bite is not blamed on the neighbours.
class CaughtBySubtitle : public Utilities::SmartScript {
public:
    enum class Catcher { Unknown, Resident, Dog };

    Engine::Ref<Engine::CanvasText> _label;

    static std::string Text(Catcher catcher);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;
};

}  // namespace Velkin::Gameplay
