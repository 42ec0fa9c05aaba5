#pragma once

#include <glm/glm.hpp>

namespace Engine {

// Pixel rectangle, origin bottom-left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// View and perspective projection for one frame. An empty viewport means the whole target.
struct Camera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Viewport viewport;

    static Camera LookAt(glm::vec3 eye, glm::vec3 target, float fovYDegrees, float aspect, float nearPlane = 0.1f,
                         float farPlane = 500.0f, glm::vec3 up = {0, 1, 0});

    glm::mat4 ViewProjection() const { return projection * view; }
    glm::vec3 Position() const;
    // World-space unit vectors of the camera's screen axes (camera-facing sprites use them).
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 Forward() const;
};

}  // namespace Engine
