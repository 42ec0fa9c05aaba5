#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// The win window's subtitle: what the run delivered, read from the scene's target tracker
// when the window opens, so a level won without a single hit does not praise every paper.
class DeliverySubtitle : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::CanvasText> _label;

    // The line for `hit` targets out of `existing`.
    static std::string Text(int hit, int existing);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;
};

}  // namespace Velkin::Gameplay
