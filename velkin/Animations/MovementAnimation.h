#pragma once

#include <optional>

#include "velkin/Common/Axis.h"
#include "velkin/Animations/DAnimation.h"

namespace Velkin::Animations {

// Moves its target (world or local position) to an end point, or along one axis to the
// drawn end value. In half mode the first play first steps the target back by the
// destination, so the move is centred on where the object was placed.
class MovementAnimation : public DAnimation {
public:
    Common::Axis _axis = Common::Axis::X;
    bool _isFrom = false;  // kept for content; not read
    bool _isLocal = false;
    glm::vec3 _endPoint{0};
    bool _isHalf = false;
    bool isEndPointModee = true;  // off: axis mode

    DAnimation* SetEndPoint(const glm::vec3& endPoint) override;

    static void Describe(Engine::TypeBuilder& type);

protected:
    Engine::Tween CreateTween() override;
    void OnBeforeFirstPlayAndInit() override;

private:
    glm::vec3 Destination();

    std::optional<glm::vec3> _calculatedDestination;
    bool _isCustomDestination = false;
};

}  // namespace Velkin::Animations
