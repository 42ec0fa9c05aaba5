#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Animations {

// A duration range shared by a group of animations, so that tuning one asset retimes them
// all. Each animation still draws its own duration from it.
class DurationData : public Engine::Asset {
public:
    glm::vec2 value{0, 0};  // minimum, maximum (seconds)

    glm::vec2 Value() const { return value; }

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Animations
