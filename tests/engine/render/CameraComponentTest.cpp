// Screen, viewport and world conversions of the scene camera, and which camera is main.
#include "SceneTestSupport.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

MATCHER_P2(VecNear, expected, tolerance, "") {
    *result_listener << "got (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return glm::length(arg - expected) <= tolerance;
}

TEST(CameraComponentTest, ScreenAndWorldPointsRoundTrip) {
    SceneRig rig({540, 960});
    CameraComponent& camera = rig.AddCamera({1, 5, -8}, {20, 10, 0});
    camera.fieldOfView = 50.0f;
    const glm::vec3 worlds[] = {{0, 0, 0}, {3, 1, 10}, {-4, 0.5f, 25}, {1, 5, -7}};
    for (const glm::vec3 world : worlds) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_THAT(camera.ScreenToWorldPoint(screen), VecNear(world, 1e-3f * (1.0f + screen.z)));
        // The ray through that pixel passes through the point.
        const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_THAT(ray.GetPoint(along), VecNear(world, 1e-3f * (1.0f + screen.z)));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

// Left-handed: +X is to the right of a camera looking along +Z, +Y up; the middle of the
// screen looks straight ahead; screen y grows upwards.
TEST(CameraComponentTest, AxesAndScreenOrigin) {
    SceneRig rig({540, 960});
    CameraComponent& camera = rig.AddCamera();
    const glm::vec3 ahead = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_THAT(ahead, VecNear(glm::vec3(270, 480, 10), 1e-3f));
    EXPECT_GT(camera.WorldToScreenPoint({2, 0, 10}).x, 270.0f);
    EXPECT_GT(camera.WorldToScreenPoint({0, 2, 10}).y, 480.0f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0.0f);  // behind

    const Ray centre = camera.ScreenPointToRay({270, 480});
    EXPECT_THAT(centre.direction, VecNear(glm::vec3(0, 0, 1), 1e-5f));
    EXPECT_NEAR(centre.origin.z, camera.nearClipPlane, 1e-4f);
    const Ray corner = camera.ScreenPointToRay({0, 0});
    EXPECT_LT(corner.direction.x, 0.0f);
    EXPECT_LT(corner.direction.y, 0.0f);

    EXPECT_THAT(camera.ScreenToViewportPoint(glm::vec3(135, 960, 4)), VecNear(glm::vec3(0.25f, 1.0f, 4.0f), 1e-6f));
    EXPECT_THAT(camera.ViewportToScreenPoint(glm::vec3(0.5f, 0.25f, 2)), VecNear(glm::vec3(270, 240, 2), 1e-4f));
    EXPECT_EQ(camera.ScreenToViewportPoint(glm::vec2(54, 96)), glm::vec2(0.1f, 0.1f));
}

TEST(CameraComponentTest, TurnedCameraFollowsItsTransform) {
    SceneRig rig({100, 100});
    CameraComponent& camera = rig.AddCamera({0, 0, 0}, {0, 90, 0});  // now looking along +X
    EXPECT_THAT(camera.WorldToScreenPoint({10, 0, 0}), VecNear(glm::vec3(50, 50, 10), 1e-3f));
    EXPECT_GT(camera.WorldToScreenPoint({10, 0, -3}).x, 50.0f);  // its right is -Z
    // Scaling the camera object does not stretch the picture.
    camera.GetTransform().SetLocalScale({3, 1, 0.5f});
    EXPECT_THAT(camera.WorldToScreenPoint({10, 0, 0}), VecNear(glm::vec3(50, 50, 10), 1e-3f));
}

TEST(CameraComponentTest, MainIsTheFirstEnabledMarkedCameraElseTheFirstEnabled) {
    SceneRig rig;
    EXPECT_EQ(CameraComponent::Main(), nullptr);
    CameraComponent& first = rig.AddCamera({}, {}, "First");
    CameraComponent& second = rig.AddCamera({}, {}, "Second");
    CameraComponent& third = rig.AddCamera({}, {}, "Third");
    EXPECT_EQ(CameraComponent::Main(), &first);
    third.main = true;
    second.main = true;
    EXPECT_EQ(CameraComponent::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(CameraComponent::Main(), &third);
    third.GetSceneObject().SetActive(false);
    EXPECT_EQ(CameraComponent::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(CameraComponent::Main(), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
