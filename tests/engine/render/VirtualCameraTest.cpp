// Virtual cameras and the brain that places the main camera, stepped on the engine's clock
// with no render service: the brain only moves the camera object's transform.
#include "SceneTestSupport.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/VirtualCamera.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RigRig : SceneRig {
    RigRig() {
        camera = &AddCamera({0, 50, 0});
        brain = &camera->GetSceneObject().AddComponent<CameraBrain>();
    }
    VirtualCamera& AddVcam(std::string name, glm::vec3 position, int priority) {
        SceneObject& object = scene->CreateObject(std::move(name));
        object.GetTransform().SetPosition(position);
        auto& vcam = object.AddComponent<VirtualCamera>();
        vcam.priority = priority;
        vcam.fieldOfView = 40.0f + static_cast<float>(priority);
        return vcam;
    }
    glm::vec3 CameraPosition() const { return camera->GetTransform().Position(); }

    CameraComponent* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST(VirtualCameraTest, WithoutVirtualCamerasTheCameraStaysAsAuthored) {
    RigRig rig;
    SceneObject& off = rig.scene->CreateObject("Inactive");
    off.AddComponent<VirtualCamera>();
    off.SetActive(false);
    rig.AddVcam("Disabled", {5, 0, 0}, 99).SetEnabled(false);
    rig.Step(5);
    ExpectNear(rig.CameraPosition(), {0, 50, 0});
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60.0f);
    EXPECT_EQ(rig.brain->LiveCamera(), nullptr);
}

TEST(VirtualCameraTest, CutsToTheFirstLiveCameraThenBlendsInRealTimeOnAChange) {
    RigRig rig;
    VirtualCamera& a = rig.AddVcam("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.AddVcam("B", {10, 0, 0}, 5);
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &a);
    ExpectNear(rig.CameraPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 50.0f);

    // A paused game still blends: the blend runs on unscaled time.
    rig.runtime.GetTime().SetTimeScale(0.0f);
    b.SetPriority(20);
    rig.Step(30);
    EXPECT_EQ(rig.brain->LiveCamera(), &b);
    EXPECT_TRUE(rig.brain->IsBlending());
    ExpectNear(rig.CameraPosition(), {5, 0, 0}, 0.05f);  // eased in and out: halfway at half time
    EXPECT_NEAR(rig.camera->fieldOfView, 47.5f, 0.1f);
    rig.Step(31);
    EXPECT_FALSE(rig.brain->IsBlending());
    ExpectNear(rig.CameraPosition(), {10, 0, 0});
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 45.0f);
}

TEST(VirtualCameraTest, ASwitchDuringABlendCarriesOnFromTheBlendedPose) {
    RigRig rig;
    rig.brain->blendTime = 1.0f;
    VirtualCamera& a = rig.AddVcam("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.AddVcam("B", {10, 0, 0}, 5);
    rig.Step();
    b.SetPriority(20);
    rig.Step(30);
    const glm::vec3 midway = rig.CameraPosition();
    b.SetEnabled(false);  // back to A, starting where the camera is
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &a);
    EXPECT_LT(glm::distance(rig.CameraPosition(), midway), 0.1f);
    rig.Step(60);
    ExpectNear(rig.CameraPosition(), {0, 0, 0});
}

// A hand-over from a view behind someone to a camera facing them swings round them: the
// straight line would pass through their head. Every frame of the blend keeps at least
// the distance the first camera had, and it ends where the second camera is.
TEST(VirtualCameraTest, ABlendThroughWhatTheNewCameraLooksAtGoesRoundIt) {
    RigRig rig;
    SceneObject& rider = rig.scene->CreateObject("Rider");
    rig.AddVcam("Behind", {0, 0, -0.6f}, 10);
    VirtualCamera& facing = rig.AddVcam("Facing", {0, 0, 5}, 5);
    facing.SetLookAt(&rider);
    rig.Step();
    facing.SetPriority(20);
    float nearest = 1e9f;
    for (int i = 0; i < 61; ++i) {
        rig.Step();
        nearest = std::min(nearest, glm::length(rig.CameraPosition()));
    }
    EXPECT_GT(nearest, 0.59f);
    EXPECT_FALSE(rig.brain->IsBlending());
    ExpectNear(rig.CameraPosition(), {0, 0, 5});
}

TEST(VirtualCameraTest, ZeroBlendTimeCuts) {
    RigRig rig;
    rig.brain->blendTime = 0.0f;
    rig.AddVcam("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.AddVcam("B", {10, 0, 0}, 5);
    rig.Step();
    b.SetPriority(11);
    rig.Step();
    ExpectNear(rig.CameraPosition(), {10, 0, 0});
}

// A camera's own blendIn wins over the brain's: 0 cuts to it (a shot the blend could
// only reach through the rider's body), a positive one stretches the hand-over, and a
// camera without one keeps the brain's time.
TEST(VirtualCameraTest, ACameraOwnBlendInOverridesTheBrainsBlendTime) {
    struct Case {
        float blendIn;
        int framesToArrive;  // at 60 frames a second
    } const cases[] = {{0.0f, 1}, {2.0f, 121}, {-1.0f, 61}};
    for (const Case& c : cases) {
        RigRig rig;
        rig.brain->blendTime = 1.0f;
        rig.AddVcam("A", {0, 0, 0}, 10);
        VirtualCamera& b = rig.AddVcam("B", {10, 0, 0}, 5);
        b.blendIn = c.blendIn;
        rig.Step();
        b.SetPriority(20);
        const int halfway = c.framesToArrive / 2;
        rig.Step(halfway);
        if (c.framesToArrive > 1) {
            EXPECT_NEAR(rig.CameraPosition().x, 5.0f, 0.3f) << "blendIn " << c.blendIn;  // eased: halfway at half time
        }
        rig.Step(c.framesToArrive - halfway);
        ExpectNear(rig.CameraPosition(), {10, 0, 0});
        EXPECT_FALSE(rig.brain->IsBlending()) << "blendIn " << c.blendIn;
    }
}

TEST(VirtualCameraTest, TiesGoToTheMostRecentlyEnabledOrReprioritisedCamera) {
    RigRig rig;
    rig.brain->blendTime = 0.0f;
    VirtualCamera& a = rig.AddVcam("A", {0, 0, 0}, 10);
    VirtualCamera& b = rig.AddVcam("B", {10, 0, 0}, 10);
    b.SetEnabled(false);
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &a);

    b.SetEnabled(true);  // the rider's win camera: enabled at the same priority
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &b);

    // Disabled and enabled again between two frames still counts as the newer one.
    a.SetEnabled(false);
    a.SetEnabled(true);
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &a);

    b.SetPriority(9);
    b.SetPriority(10);
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &b);

    // Setting the same priority again changes nothing.
    a.SetPriority(10);
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &b);

    // Deactivating the object takes the camera out, destroying it too.
    b.GetSceneObject().SetActive(false);
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), &a);
    DestroyImmediate(a.GetSceneObject());
    rig.Step();
    EXPECT_EQ(rig.brain->LiveCamera(), nullptr);
}

TEST(VirtualCameraTest, FollowsWithAnOffsetInTheTargetsSpaceAndLooksAtItsTarget) {
    RigRig rig;
    SceneObject& rider = rig.scene->CreateObject("Rider");
    rider.GetTransform().SetEulerAngles({0, 90, 0});  // facing +X
    VirtualCamera& vcam = rig.AddVcam("Chase", {0, 0, 0}, 10);
    vcam.SetFollow(&rider);
    vcam.SetLookAt(&rider);
    vcam.followOffset = {0, 2, -5};  // above and behind
    rig.Step();
    ExpectNear(vcam.GetTransform().Position(), {-5, 2, 0});
    ExpectNear(rig.CameraPosition(), {-5, 2, 0});
    const glm::vec3 toRider = glm::normalize(glm::vec3(5, -2, 0));
    ExpectNear(rig.camera->GetTransform().Forward(), toRider);

    // With damping the body lags behind and closes in.
    vcam.damping = 0.5f;
    rider.GetTransform().SetPosition({10, 0, 0});
    rig.Step();
    const float lag = glm::distance(vcam.GetTransform().Position(), glm::vec3(5, 2, 0));
    EXPECT_GT(lag, 5.0f);
    rig.Step(60);
    EXPECT_LT(glm::distance(vcam.GetTransform().Position(), glm::vec3(5, 2, 0)), 0.01f);

    // The screen ray the gameplay casts starts at the placed camera.
    const Ray ray = rig.camera->ScreenPointToRay(rig.camera->PixelSize() * 0.5f);
    EXPECT_LT(glm::distance(ray.origin, rig.CameraPosition()), 1.0f);
    EXPECT_GT(glm::dot(ray.direction, rig.camera->GetTransform().Forward()), 0.99f);
}

TEST(VirtualCameraTest, NoiseShakesThePoseSmoothlyWithinTheGainAndLeavesTheBodyAlone) {
    RigRig rig;
    VirtualCamera& vcam = rig.AddVcam("Shaky", {1, 2, 3}, 10);
    vcam.noiseSeed = 7;
    vcam.noisePosition = glm::vec3(0.5f);
    vcam.noiseRotation = glm::vec3(2.0f);
    rig.Step();
    ExpectNear(rig.CameraPosition(), {1, 2, 3});  // no gain, no shake

    vcam.SetAmplitudeGain(2.0f);
    rig.Step();  // the gain itself may jump; the shake it scales may not
    float largest = 0.0f;
    float largestJump = 0.0f;
    glm::vec3 previous = rig.CameraPosition();
    for (int i = 0; i < 120; ++i) {
        rig.Step();
        const glm::vec3 now = rig.CameraPosition();
        largest = std::max(largest, glm::length(now - glm::vec3(1, 2, 3)));
        largestJump = std::max(largestJump, glm::distance(now, previous));
        previous = now;
        ExpectNear(vcam.GetTransform().Position(), {1, 2, 3});
    }
    EXPECT_GT(largest, 0.2f);
    EXPECT_LE(largest, 2.0f * 0.5f * std::sqrt(3.0f) + 1e-3f);
    EXPECT_LT(largestJump, 0.35f);  // smooth: no frame leaps across the range
    const glm::vec3 tilt = vcam.NoiseRotationOffset();
    EXPECT_LE(std::max({std::abs(tilt.x), std::abs(tilt.y), std::abs(tilt.z)}), 4.0f + 1e-3f);

    // The frequency gain speeds the shake up without a jump where it changes.
    vcam.SetFrequencyGain(3.0f);
    rig.Step();
    EXPECT_LT(glm::distance(rig.CameraPosition(), previous), 0.35f * 3.0f);
    const glm::vec3 offset = vcam.NoisePositionOffset();

    vcam.SetAmplitudeGain(0.0f);
    rig.Step();
    ExpectNear(rig.CameraPosition(), {1, 2, 3});

    // The same seed and clock shake the same way; the gain scales the shake. (The second
    // runtime becomes the current one: the first is not stepped again.)
    RigRig other;
    other.runtime.GetRandom().Seed(99);  // the seed, not the shared generator, decides
    VirtualCamera& twin = other.AddVcam("Twin", {1, 2, 3}, 10);
    twin.noiseSeed = 7;
    twin.noisePosition = glm::vec3(0.5f);
    twin.SetAmplitudeGain(1.0f);
    other.Step(122);
    twin.SetFrequencyGain(3.0f);
    other.Step();
    ExpectNear(twin.NoisePositionOffset() * 2.0f, offset);
}

TEST(VirtualCameraTest, UnseededNoiseComesFromTheSharedGenerator) {
    auto offsetAfterSeed = [](std::uint32_t seed) {
        Runtime runtime(RuntimeSettings{.seed = seed});
        Scene& scene = runtime.Scenes().ReplaceWithEmpty("Test");
        auto& vcam = scene.CreateObject("V").AddComponent<VirtualCamera>();
        vcam.amplitudeGain = 1.0f;
        vcam.UpdateState(0.37f);
        return vcam.NoisePositionOffset();
    };
    ExpectNear(offsetAfterSeed(11), offsetAfterSeed(11), 0.0f);
    EXPECT_GT(glm::distance(offsetAfterSeed(11), offsetAfterSeed(12)), 1e-4f);
}

TEST(VirtualCameraTest, ContentNamesTheRigTypes) {
    TypeRegistry types;
    RegisterRenderTypes(types);
    EXPECT_NE(types.Find("VirtualCamera"), nullptr);
    EXPECT_NE(types.Find("CameraBrain"), nullptr);
    EXPECT_NE(types.Find("TrailRenderer"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
