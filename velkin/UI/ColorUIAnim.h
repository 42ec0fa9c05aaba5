#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "velkin/UI/UIAnim.h"

namespace Velkin::UI {

// Tints (or only fades) graphics while pressed and brings back each one's own colour on
// release. The colours are read once, at creation, and paired with the graphics by
// position, so the list must be complete in content.
class ColorUIAnim : public UIAnim {
public:
    Engine::Color to{0, 0, 0, 0.7f};
    bool isAlphaOnly = false;
    bool isRelative = false;
    std::vector<Engine::Ref<Engine::Graphic>> targetGraphics;
    std::vector<Engine::Color> originalColors;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;
    void Positive() override;
    void Negative() override;

private:
    void TweenTo(Engine::Graphic& graphic, const Engine::Color& end) const;
};

}  // namespace Velkin::UI
