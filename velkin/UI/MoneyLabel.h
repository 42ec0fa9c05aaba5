#pragma once

#include <string>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/TrackableValueUI.h"

namespace Velkin::UI {

// The money balance of the progression record, with a dollar sign unless switched off.
class MoneyLabel : public TrackableValueUI<float> {
public:
    bool _useDollarPostfix = true;

    Common::TrackableValue<float>* FindTrackable() override;

    static void Describe(Engine::TypeBuilder& type);

protected:
    std::string ValueToText(const float& value) override;
};

}  // namespace Velkin::UI
