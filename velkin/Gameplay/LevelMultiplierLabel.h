#pragma once

#include <string>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/TrackableValueUI.h"

namespace Velkin {

// The level reward's multiplier, shown as "x" and the number.
class LevelMultiplierLabel : public UI::TrackableValueUI<float> {
public:
    Common::TrackableValue<float>* FindTrackable() override;

    static void Describe(Engine::TypeBuilder& type) { TrackableValueUI::Describe(type); }

protected:
    std::string ValueToText(const float& value) override { return UI::NumberText::Signed('x', TrackableValueUI::ValueToText(value)); }
};

}  // namespace Velkin
