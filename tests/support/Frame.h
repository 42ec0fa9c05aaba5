#pragma once

namespace TestSupport {

// One frame at 60 frames per second: the step every clock-driven test advances by.
inline constexpr float kFrame = 1.0f / 60;

}  // namespace TestSupport
