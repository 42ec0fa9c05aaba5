#pragma once

#include "velkin/UI/UIAnim.h"

namespace Velkin::UI {

// Shrinks the button's own object while pressed and grows it back on release.
class SizeUIAnim : public UIAnim {
public:
    float from = 1;
    float to = 0.9f;
    bool _isRelative = false;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void Positive() override;
    void Negative() override;
};

}  // namespace Velkin::UI
