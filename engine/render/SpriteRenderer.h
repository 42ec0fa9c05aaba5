#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

#include <glm/glm.hpp>

#include <string>

namespace Engine {

// A camera-facing quad at the object's position (signs, pickups, icons), unlit and
// alpha-blended; its size grows with the object's scale.
class SpriteRenderer : public Component {
public:
    glm::vec2 size{1.0f};  // world units
    Color color;
    float rotation = 0.0f;  // degrees, around the view axis
    std::string texture;    // image file as for MaterialAsset; empty for a plain quad in `color`

    static void Describe(TypeBuilder& type);
};

}  // namespace Engine
