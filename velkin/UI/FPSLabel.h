#pragma once

#include <string>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/LabelBase.h"

namespace Velkin::UI {

// Frames per second of scaled game time, four times a second.
class FPSLabel : public LabelBase {
public:
    static void Describe(Engine::TypeBuilder& type) { LabelBase::Describe(type); }

protected:
    float UpdateRate() const override { return 0.25f; }
    std::string GetText() override;
};

}  // namespace Velkin::UI
