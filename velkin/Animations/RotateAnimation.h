#pragma once

#include <optional>

#include "velkin/Common/Axis.h"
#include "velkin/Animations/DAnimation.h"

namespace Velkin::Animations {

// Turns the component's own transform (never the set target) to Euler angles, the full
// way: 720 on one axis turns twice.
class RotateAnimation : public DAnimation {
public:
    Common::Axis _axis = Common::Axis::Z;
    glm::vec3 _endPoint{0};  // degrees per axis, end-point mode
    bool _isLocal = false;
    bool isEndPointMode = true;  // off: axis mode

    DAnimation* SetEndPoint(const glm::vec3& endPoint) override;

    static void Describe(Engine::TypeBuilder& type);

protected:
    Engine::Tween CreateTween() override;

private:
    glm::vec3 Angles();

    std::optional<glm::vec3> _calculatedDestination;
    bool _isCustomDestination = false;
};

}  // namespace Velkin::Animations
