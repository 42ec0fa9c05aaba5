#pragma once

#include <string>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/LabelBase.h"

namespace Velkin::UI {

// The number of the level being played: levels won plus one. It redraws shortly after
// start so that a progression record created later in the first frame is read too.
class LevelLabel : public LabelBase {
public:
    static void Describe(Engine::TypeBuilder& type) { LabelBase::Describe(type); }

protected:
    float UpdateRate() const override { return 999; }
    float StartRate() const override { return 0.1f; }
    std::string GetText() override;
};

}  // namespace Velkin::UI
