#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// A label that redraws a computed text on a schedule: at start, then every frame
// (UpdateRate below 0), never again (0), or after StartRate and every UpdateRate seconds.
class LabelBase : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::CanvasText> _label;
    std::string _preText;

    void Redraw();

    static void Describe(Engine::TypeBuilder& type);

protected:
    virtual float UpdateRate() const { return -1; }
    virtual float StartRate() const { return 0; }
    virtual std::string GetText() = 0;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Velkin::UI
