#include "engine/render/CameraComponent.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void CameraComponent::Describe(TypeBuilder& type) {
    type.Field("fieldOfView", &CameraComponent::fieldOfView)
        .Field("nearClipPlane", &CameraComponent::nearClipPlane)
        .Field("farClipPlane", &CameraComponent::farClipPlane)
        .Field("clearFlags", &CameraComponent::clearFlags)
        .Field("backgroundColor", &CameraComponent::backgroundColor)
        .Field("main", &CameraComponent::main);
}

CameraComponent* CameraComponent::Main() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return nullptr;
    // Asked several times a frame (layout, screen rays): the search keeps its vector.
    thread_local std::vector<CameraComponent*> cameras;
    runtime->Scenes().FindAll(cameras);
    CameraComponent* first = nullptr;
    for (CameraComponent* camera : cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->main) return camera;
        if (!first) first = camera;
    }
    return first;
}

glm::vec2 CameraComponent::PixelSize() const {
    const Runtime* runtime = Runtime::TryCurrent();
    const glm::vec2 size = runtime ? runtime->ScreenSize() : glm::vec2(540.0f, 960.0f);
    // At least one pixel each way, so Aspect and the conversions below never divide by zero.
    return glm::max(size, glm::vec2(1.0f));
}

float CameraComponent::Aspect() const {
    const glm::vec2 size = PixelSize();
    return size.x / size.y;
}

glm::mat4 CameraComponent::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // Scale is left out: a scaled camera object must not stretch the picture.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // The flip stands on the left and so acts last. A point 5 ahead of the camera has z = 5 after
    // the inverse placement and -5 after the flip, which is in front in OpenGL.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 CameraComponent::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Camera CameraComponent::FrameCamera() const {
    // The viewport stays empty, which means the whole target.
    Camera camera;
    camera.view = ViewMatrix();
    camera.projection = ProjectionMatrix();
    return camera;
}

Ray CameraComponent::ScreenPointToRay(glm::vec2 screenPoint) const {
    // Pixels to -1..1: on a 540 x 960 screen, (270, 960) becomes (0, 1), the middle of the top
    // edge.
    const glm::vec2 ndc = screenPoint / PixelSize() * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection yields homogeneous points; dividing by w brings them back to world
    // space.
    const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
    return Ray{from, glm::normalize(to - from)};
}

glm::vec3 CameraComponent::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
    const float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    // A point on the camera plane has no projection; report it at the centre.
    if (clip.w == 0.0f) return glm::vec3(PixelSize() * 0.5f, depth);
    // Behind the camera w is negative, which mirrors x and y through the centre; check that z is
    // positive before using them.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec3((ndc * 0.5f + 0.5f) * PixelSize(), depth);
}

glm::vec3 CameraComponent::ScreenToWorldPoint(glm::vec3 screenPoint) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screenPoint));
    const glm::vec3 eye = GetTransform().Position();
    // The cosine of the angle between ray and forward axis. A depth of 4 with a cosine of 0.8
    // means going 5 along the ray. The ray's line passes through the eye, so the distance is
    // counted from there and not from the near plane.
    const float along = glm::dot(ray.direction, GetTransform().Forward());
    return eye + ray.direction * (screenPoint.z / along);
}

glm::vec3 CameraComponent::ScreenToViewportPoint(glm::vec3 screenPoint) const {
    return glm::vec3(glm::vec2(screenPoint) / PixelSize(), screenPoint.z);
}

glm::vec3 CameraComponent::ViewportToScreenPoint(glm::vec3 viewportPoint) const {
    return glm::vec3(glm::vec2(viewportPoint) * PixelSize(), viewportPoint.z);
}

glm::vec2 CameraComponent::ScreenToViewportPoint(glm::vec2 screenPoint) const { return screenPoint / PixelSize(); }

}  // namespace Engine
