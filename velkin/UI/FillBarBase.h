#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasImage.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// A bar whose fill a subclass computes every frame, 0 empty to 1 full.
class FillBarBase : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::CanvasImage> _image;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnUpdate() override {
        if (Engine::CanvasImage* image = _image.Get()) image->SetFillAmount(Calculate());
    }
    virtual float Calculate() = 0;
};

}  // namespace Velkin::UI
