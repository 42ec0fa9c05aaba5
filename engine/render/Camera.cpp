/*
 * Builds the view and projection matrices, and recovers the camera's position and axes from the
 * view alone, so they cannot drift apart.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Camera Camera::LookAt(glm::vec3 eye, glm::vec3 target, float fovYDegrees, float aspect, float nearPlane,
                      float farPlane, glm::vec3 up) {
    Camera camera;
    camera.view = glm::lookAt(eye, target, up);
    camera.projection = glm::perspective(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
    return camera;
}

// The last column of the inverse view is the eye's origin in world space.
glm::vec3 Camera::Position() const { return glm::vec3(glm::inverse(view)[3]); }
// The rows of the view rotation are the camera axes in world space.
glm::vec3 Camera::Right() const { return glm::normalize(glm::vec3(view[0][0], view[1][0], view[2][0])); }
glm::vec3 Camera::Up() const { return glm::normalize(glm::vec3(view[0][1], view[1][1], view[2][1])); }
// Eye space looks down -Z, hence the minus sign.
glm::vec3 Camera::Forward() const { return -glm::normalize(glm::vec3(view[0][2], view[1][2], view[2][2])); }

}  // namespace Engine
