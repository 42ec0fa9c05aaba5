#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace Engine {

class Collider;

// The closest hit of a ray query.
struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
};

// Whether ray and overlap queries see trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace Engine
