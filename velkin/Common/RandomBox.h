#pragma once

#include <glm/vec3.hpp>

#include "velkin/Utilities/DMath.h"

namespace Velkin::Common {

// The randomizers' shared draw: each axis uniform in [-amplitude, amplitude], then scaled
// by `axes`, so an axes component of 0 keeps that axis still.
inline glm::vec3 RandomBox(float amplitude, const glm::vec3& axes) {
    return Utilities::DMath::Multiply(Utilities::DMath::RandomPointInsideBox(amplitude, true), axes);
}

// One factor for all three axes, drawn from `range`, on the authored scale when relative.
inline glm::vec3 RandomScale(const glm::vec3& current, const glm::vec2& range, bool isRelative) {
    const glm::vec3 base = isRelative ? current : glm::vec3(1);
    return base * Utilities::DMath::RandomFloat(range);
}

}  // namespace Velkin::Common
