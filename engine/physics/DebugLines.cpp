/*
 * Holds lines until their expiry time has passed. Without a clock, Add counts from the time last
 * given to Expire.
 */
#include "engine/physics/DebugLines.h"

#include <algorithm>

namespace Engine {

void DebugLines::Add(const glm::vec3& from, const glm::vec3& to, const Color& color, float duration) {
    const float now = clock_ ? clock_->UnscaledTime() : now_;
    lines_.push_back({from, to, color, now + std::max(duration, 0.0f)});
}

void DebugLines::Expire(float now) {
    now_ = now;
    // Strictly less: a line of duration 0 added at time 5 survives Expire(5) and goes at the next
    // later time.
    std::erase_if(lines_, [now](const Line& line) { return line.expires < now; });
}

}  // namespace Engine
