#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Velkin::UI {

// Where canvas elements are on the screen and how to move them there. A UI element's
// local position is in canvas units of its parent, so moving it to a screen pixel needs
// the parent's pixels per unit from the canvas layout. Both answer nothing without a
// canvas service or for an element that is not laid out (not under an active canvas).
class UiScreenPoint {
public:
    // The element's pivot in screen pixels, after laying the canvases out now.
    static std::optional<glm::vec2> Of(const Engine::Transform& element);
    // The local position that puts the element's pivot on `screenPoint`, z kept.
    static std::optional<glm::vec3> LocalPositionFor(const Engine::Transform& element, glm::vec2 screenPoint);
};

}  // namespace Velkin::UI
