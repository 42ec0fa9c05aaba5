#pragma once

#include "velkin/Animations/DAnimation.h"

namespace Velkin {

// Hops the component's own transform to `_endPoint`; height and hop count are drawn at
// every build.
class JumpAnimation : public Animations::DAnimation {
public:
    bool _isLocal = false;
    float power = 1;
    glm::vec2 _power{1, 1};
    int steps = 1;
    glm::vec2 _steps{1, 1};
    glm::vec3 _endPoint{0};

    // Rebuilds at once (without killing the previous tween).
    Animations::DAnimation* SetEndPoint(const glm::vec3& endPoint) override;

    static void Describe(Engine::TypeBuilder& type);

protected:
    Engine::Tween CreateTween() override;

private:
    glm::vec2 Power() const { return isRandomnessSupported ? _power : glm::vec2(power, power); }
    glm::vec2 Steps() const {
        return isRandomnessSupported ? _steps : glm::vec2(static_cast<float>(steps), static_cast<float>(steps));
    }

    bool _isCustomEndPoint = false;
};

}  // namespace Velkin
