#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// Lets a prompt be placed anywhere in a scene or a template and still be drawn: at start
// it moves under the first canvas of the loaded scenes.
class CanvasChild : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
};

}  // namespace Velkin::UI
