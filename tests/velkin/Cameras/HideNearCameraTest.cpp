#include <gtest/gtest.h>

#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Cameras/HideNearCamera.h"

namespace VelkinTest {
namespace {

// A body of two meshes, a head (a sphere of radius 0.15 at 1.7) and a torso (a box around
// 1.2), shown the moment the level ends with the camera still where the rider's eyes were.
class HideNearCameraTest : public Fixture {
protected:
    HideNearCameraTest() {
        Engine::RegisterRenderTypes(runtime.Types());
        camera = &scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>();
        camera->main = true;
        body = &scene->CreateObject("Body");
        body->SetActive(false);
        head = &Part("Head", {0, 1.7f, 0});
        head->mesh.shape = Engine::PrimitiveShape::Sphere;
        head->mesh.radius = 0.15f;
        torso = &Part("Torso", {0, 1.2f, 0});
        torso->mesh.size = {0.4f, 0.5f, 0.25f};
        body->AddComponent<Velkin::Cameras::HideNearCamera>();
    }
    Engine::MeshRenderer& Part(const char* name, glm::vec3 at) {
        Engine::SceneObject& part = scene->CreateObject(name, &body->GetTransform());
        part.GetTransform().SetPosition(at);
        return part.AddComponent<Engine::MeshRenderer>();
    }
    void Eye(glm::vec3 at) { camera->GetTransform().SetPosition(at); }

    Engine::CameraComponent* camera = nullptr;
    Engine::SceneObject* body = nullptr;
    Engine::MeshRenderer* head = nullptr;
    Engine::MeshRenderer* torso = nullptr;
};

TEST_F(HideNearCameraTest, AMeshTheCameraIsInsideIsHiddenFromTheFrameItAppearsUntilTheCameraLeavesIt) {
    Eye({0, 1.85f, -0.1f});
    body->SetActive(true);  // before any frame is drawn
    EXPECT_FALSE(head->Enabled());
    EXPECT_TRUE(torso->Enabled()) << "only what the camera touches";

    Eye({0, 1.8f, -0.3f});  // blending away, still against the head
    Frames(1);
    EXPECT_FALSE(head->Enabled());
    Eye({0, 2.2f, -2});
    Frames(1);
    EXPECT_TRUE(head->Enabled());

    Eye({0, 1.2f, 0});  // back into the torso
    Frames(1);
    EXPECT_FALSE(torso->Enabled());
    body->SetActive(false);
    EXPECT_TRUE(torso->Enabled()) << "nothing stays hidden once the body goes";
}

TEST_F(HideNearCameraTest, AMeshSwitchedOffBySomeoneElseStaysOff) {
    Eye({0, 3, -3});
    body->SetActive(true);
    head->SetEnabled(false);
    Frames(1);
    Eye({0, 1.7f, 0});
    Frames(1);
    Eye({0, 3, -3});
    Frames(1);
    EXPECT_FALSE(head->Enabled());
}

}  // namespace
}  // namespace VelkinTest
