#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

namespace Engine {

enum class CameraClear { Sky, SolidColor };

template <>
inline constexpr std::array<std::string_view, 2> kEnumNames<CameraClear> = {"Sky", "SolidColor"};

// A perspective camera on a scene object, looking along the object's Forward() (+Z) with
// its Up() as the screen's up. Content names it "CameraComponent" ("Camera" is the
// renderer's per-frame view value). Screen points are game-screen pixels, origin at the
// bottom left, y up; viewport points are the same in 0..1.
class CameraComponent : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // The camera the game shows: the first enabled camera marked main, else the first
    // enabled camera.
    bool main = false;

    static void Describe(TypeBuilder& type);

    // Null when no active, enabled camera is loaded.
    static CameraComponent* Main();

    // The current runtime's screen size (540 x 960 outside a runtime).
    glm::vec2 PixelSize() const;
    float Aspect() const;
    // Left-handed world to OpenGL eye space: the inverse placement, then z flipped.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // What the renderer needs for this frame.
    Camera FrameCamera() const;

    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // x, y in screen pixels; z the distance in front of the camera along its forward axis
    // (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The point `screenPoint.z` in front of the camera on the line through the pixel.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screenPoint) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewportPoint) const;
    glm::vec2 ScreenToViewportPoint(glm::vec2 screenPoint) const;
};

}  // namespace Engine
