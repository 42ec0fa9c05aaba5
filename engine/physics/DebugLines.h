#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Time.h"

namespace Engine {

// Lines the physics layer wants drawn for a while (ray queries, mostly). The renderer
// draws Lines() every frame; a line lasts `duration` seconds of real time and is always
// shown for at least the frame in which it was added.
class DebugLines {
public:
    explicit DebugLines(const Time* clock = nullptr) : clock_(clock) {}

    struct Line {
        glm::vec3 from{0};
        glm::vec3 to{0};
        Color color;
        float expires = 0;  // real time after which the line goes
    };

    void Add(const glm::vec3& from, const glm::vec3& to, const Color& color, float duration = 0);
    const std::vector<Line>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // Drops the lines that expired before `now`.
    void Expire(float now);

private:
    const Time* clock_;
    std::vector<Line> lines_;
    float now_ = 0;
};

}  // namespace Engine
