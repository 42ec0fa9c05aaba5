// The camera brain and trails through the RenderService on the software renderer: what the
// virtual camera frames is what is drawn, and a trail reaches the frame's quads.
#include "RenderFixture.h"
#include "OffscreenSceneTest.h"

#include "engine/render/RenderService.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

using CameraRigRenderTest = OffscreenSceneTest;

TEST_F(CameraRigRenderTest, TheLiveVirtualCameraFramesTheSceneAndTheTrailIsDrawn) {
    // Authored looking away from everything; the virtual camera turns it round.
    CameraComponent& camera = rig.AddCamera({0, 0, 20}, {0, 0, 0});
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = Color::Black();
    camera.GetSceneObject().AddComponent<CameraBrain>();
    SceneObject& mark = rig.scene->CreateObject("Mark");
    mark.GetTransform().SetPosition({0, 0, 5});
    auto& vcam = rig.scene->CreateObject("Vcam").AddComponent<VirtualCamera>();
    vcam.SetLookAt(&mark);

    auto& trail = rig.scene->CreateObject("Paper").AddComponent<TrailRenderer>();
    trail.time = 1.0f;
    trail.startWidth = trail.endWidth = 0.4f;
    trail.startColor = trail.endColor = Color{0, 1, 0, 1};
    trail.GetTransform().SetPosition({-1, 0, 5});
    for (int i = 0; i < 20; ++i) {
        trail.GetTransform().Translate({0.1f, 0, 0});
        rig.Step();
    }
    EXPECT_FALSE(render->LastFrame().ribbons.empty());
    const glm::vec3 middle = camera.WorldToScreenPoint({0, 0, 5});
    ASSERT_GT(middle.z, 0.0f);
    const Image image = render->ReadFrame();
    EXPECT_THAT(image.At(static_cast<int>(middle.x), static_cast<int>(middle.y)),
                ColorNear(glm::u8vec4(0, 255, 0, 255), 3));

    trail.SetEnabled(false);
    rig.Step();
    EXPECT_TRUE(render->LastFrame().ribbons.empty());
    EXPECT_THAT(render->ReadFrame().At(static_cast<int>(middle.x), static_cast<int>(middle.y)),
                ColorNear(glm::u8vec4(0, 0, 0, 255), 2));
}

}  // namespace
}  // namespace Engine::Testing
