#pragma once

#include <memory>
#include <string>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/TrackableValueUI.h"

namespace Velkin::UI {

// The level reward as it is when the label is enabled: nothing raises a change of the
// reward, so each enabling takes a fresh snapshot.
class LevelRewardLabel : public TrackableValueUI<float> {
public:
    std::string _preText;

    Common::TrackableValue<float>* FindTrackable() override;

    static void Describe(Engine::TypeBuilder& type);

protected:
    std::string ValueToText(const float& value) override { return _preText + NumberText::Rounded(value); }
    std::string FloatToText(float value) override { return ValueToText(value); }

private:
    std::unique_ptr<Common::TrackableValue<float>> _snapshot;
};

}  // namespace Velkin::UI
