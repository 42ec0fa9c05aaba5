// The camera components: auto-follow of the rider, attaching to the main camera, priorities.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/VirtualCamera.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Cameras/AttachSelfToCameraOnStart.h"
#include "velkin/Cameras/CameraPlayerAutoFollow.h"
#include "velkin/Cameras/SetCameraPriority.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Player.h"

using namespace Velkin::Cameras;

namespace VelkinTest {
namespace {

// The tolerance absorbs the rounding that a turn by 90 degrees leaves in the coordinates, where an
// exact comparison could fail.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class CameraComponents : public Fixture {
protected:
    // Fields set before the creation hook runs, as a loaded scene would have them.
    template <class T>
    T& Add(Engine::SceneObject& object, const std::function<void(T&)>& configure = {}) {
        // Switching the object off holds back the new component's hooks until SetActive(true)
        // below. The object ends up active whatever state it came in with.
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        // The default argument is an empty function, and calling that would throw
        // std::bad_function_call.
        if (configure) configure(component);
        object.SetActive(true);
        return component;
    }
};

struct FollowCase {
    bool follow;
    bool lookAt;
};

class AutoFollow : public CameraComponents, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(AutoFollow, PointsTheVirtualCameraAtTheRiderAsFlagged) {
    // The rider's own start wants its editor references; its complaints are not ours.
    Engine::LogCapture log;
    Engine::SceneObject& rider = scene->CreateObject("Rider");
    rider.AddComponent<Velkin::Player>();
    Engine::SceneObject& other = scene->CreateObject("Elsewhere");
    Engine::SceneObject& object = scene->CreateObject("Vcam");
    auto& vcam = object.AddComponent<Engine::VirtualCamera>();
    // A look-at target set beforehand tells "left alone" from "cleared": with lookAt false the
    // camera must still look at Elsewhere, not at null. Follow starts out unset, so null is its
    // untouched value.
    vcam.SetLookAt(&other);
    Add<CameraPlayerAutoFollow>(object, [&](CameraPlayerAutoFollow& c) {
        c._follow = GetParam().follow;
        c._lookAt = GetParam().lookAt;
    });
    Frames(1);
    EXPECT_EQ(vcam.Follow(), GetParam().follow ? &rider : nullptr);
    EXPECT_EQ(vcam.LookAt(), GetParam().lookAt ? &rider : &other) << "an unflagged target is left alone";
}

// These are the four combinations of the two flags, so a component that mixed them up, or set both
// for one, fails at least one case.
INSTANTIATE_TEST_SUITE_P(Flags, AutoFollow,
                         ::testing::Values(FollowCase{true, false}, FollowCase{false, true}, FollowCase{true, true},
                                           FollowCase{false, false}));

TEST_F(CameraComponents, AutoFollowWithoutARiderOrACameraDoesNothing) {
    Engine::SceneObject& object = scene->CreateObject("Vcam");
    auto& vcam = object.AddComponent<Engine::VirtualCamera>();
    auto& follow = Add<CameraPlayerAutoFollow>(object, [](CameraPlayerAutoFollow& c) { c._follow = c._lookAt = true; });
    // This second component sits on an object without a virtual camera, so the same frame covers
    // both missing parts.
    Add<CameraPlayerAutoFollow>(scene->CreateObject("NoCamera"), [](CameraPlayerAutoFollow& c) { c._follow = true; });
    Engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(vcam.Follow(), nullptr);
    EXPECT_EQ(vcam.LookAt(), nullptr);
    EXPECT_TRUE(log.Errors().empty());

    // A rider that turns up later is picked up on the next call.
    scene->CreateObject("Rider").AddComponent<Velkin::Player>();
    // No frame runs between the rider's creation and this check, so the target can only come from
    // this direct call.
    follow.UpdateCameraTarget();
    ASSERT_NE(vcam.Follow(), nullptr);
    EXPECT_EQ(vcam.Follow()->Name(), "Rider");
}

TEST_F(CameraComponents, AttachesToTheMainCameraAtItsOriginOrAtTheShift) {
    Engine::SceneObject& cameraObject = scene->CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({1, 2, 3});
    // The quarter turn tells a local offset from a world one. The shift {0, 0, 4} taken in the
    // camera's space lands at {1 + 4, 2, 3}; added in world space it would land at {1, 2, 7}.
    cameraObject.GetTransform().SetEulerAngles({0, 90, 0});
    cameraObject.AddComponent<Engine::CameraComponent>();

    Engine::SceneObject& glued = scene->CreateObject("Rain");
    glued.GetTransform().SetPosition({50, 0, 0});
    // No configuration here: the default settings must put the object on the camera's own
    // position, dropping the 50 units it started away.
    Add<AttachSelfToCameraOnStart>(glued);
    Engine::SceneObject& ahead = scene->CreateObject("Backdrop");
    Add<AttachSelfToCameraOnStart>(ahead, [](AttachSelfToCameraOnStart& c) {
        c._isZeroLocalPosition = false;
        c.swift = {0, 0, 4};
    });
    Frames(1);
    EXPECT_EQ(glued.GetTransform().Parent(), &cameraObject.GetTransform());
    ExpectNear(glued.GetTransform().Position(), {1, 2, 3});
    EXPECT_EQ(ahead.GetTransform().Parent(), &cameraObject.GetTransform());
    ExpectNear(ahead.GetTransform().Position(), {5, 2, 3});  // four units along the camera's forward (+X)

    // It moves with the camera from then on.
    cameraObject.GetTransform().Translate({0, 10, 0});
    ExpectNear(glued.GetTransform().Position(), {1, 12, 3});
}

TEST_F(CameraComponents, AttachingWithoutACameraWritesOneLineAndStaysPut) {
    Engine::LogCapture log;
    Engine::SceneObject& glued = scene->CreateObject("Rain");
    glued.GetTransform().SetPosition({7, 0, 0});
    // The error count covers the whole test, so the failed attach may write its line once, not
    // again for the missing position.
    Add<AttachSelfToCameraOnStart>(glued);
    Frames(1);
    EXPECT_EQ(glued.GetTransform().Parent(), nullptr);
    ExpectNear(glued.GetTransform().Position(), {7, 0, 0});
    EXPECT_EQ(log.Errors().size(), 1u);
}

class CameraPriorities : public CameraComponents {
protected:
    // Initialised after the base fixture has made the scene and before any test body runs, so the
    // components a test adds come into a scene that already has its machine.
    Velkin::Core::GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<Velkin::Core::GameStateMachine>();
};

TEST_F(CameraPriorities, RunAndWinSetTheirCamerasPriorityAtThoseMoments) {
    Engine::SceneObject& start = scene->CreateObject("StartCam");
    auto& startCam = start.AddComponent<Engine::VirtualCamera>();
    Add<SetCameraPriorityOnGameRun>(start, [](auto& c) { c._priority = 30; });
    Engine::SceneObject& finish = scene->CreateObject("WinCam");
    auto& winCam = finish.AddComponent<Engine::VirtualCamera>();
    Add<SetCameraPriorityOnGameWin>(finish, [](auto& c) { c._priority = 40; });

    Frames(1);
    EXPECT_EQ(startCam.Priority(), 10);
    // The priority is read straight after Push with no frame between, so the change has to happen
    // inside the push. The win camera still at 10 shows that each component answers to its own
    // state.
    machine.Push<Velkin::Core::RunningState>();
    EXPECT_EQ(startCam.Priority(), 30);
    EXPECT_EQ(winCam.Priority(), 10);
    machine.Push<Velkin::Core::WinState>();
    EXPECT_EQ(winCam.Priority(), 40);
    EXPECT_EQ(startCam.Priority(), 30);
}

TEST_F(CameraPriorities, AWinHandsTheViewToTheWinCamera) {
    Engine::SceneObject& cameraObject = scene->CreateObject("Camera");
    cameraObject.AddComponent<Engine::CameraComponent>();
    // With no blend time the view cuts to the new camera, so one frame is enough to compare exact
    // positions.
    cameraObject.AddComponent<Engine::CameraBrain>().blendTime = 0.0f;
    Engine::SceneObject& ride = scene->CreateObject("RideCam");
    ride.AddComponent<Engine::VirtualCamera>().priority = 20;
    Engine::SceneObject& finish = scene->CreateObject("WinCam");
    finish.GetTransform().SetPosition({0, 5, 0});
    finish.AddComponent<Engine::VirtualCamera>().priority = 0;
    // The numbers decide who is live: the win camera starts at 0, below the ride camera's 20, and
    // rises to 25 on the win. The ride camera stands at the origin, so the view moves from {0, 0,
    // 0} to {0, 5, 0}.
    Add<SetCameraPriorityOnGameWin>(finish, [](auto& c) { c._priority = 25; });

    machine.Push<Velkin::Core::RunningState>();
    Frames(1);
    ExpectNear(cameraObject.GetTransform().Position(), {0, 0, 0});
    machine.Push<Velkin::Core::WinState>();
    Frames(1);
    ExpectNear(cameraObject.GetTransform().Position(), {0, 5, 0});
}

TEST_F(CameraPriorities, AMissingVirtualCameraIsNamedInTheLog) {
    Engine::LogCapture log;
    Add<SetCameraPriorityOnGameRun>(scene->CreateObject("Bare"), [](auto& c) { c._priority = 30; });
    machine.Push<Velkin::Core::RunningState>();
    // Asserted rather than expected, because the next line indexes the first error and an empty
    // list would have none.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'Bare'"), std::string::npos);
}

TEST_F(CameraPriorities, AfterSetsThePriorityOnceItsDelayOfGameTimeHasPassed) {
    Engine::SceneObject& object = scene->CreateObject("LateCam");
    auto& vcam = object.AddComponent<Engine::VirtualCamera>();
    Add<SetCameraPriorityAfter>(object, [](SetCameraPriorityAfter& c) {
        c._priority = 50;
        c._after = 1.0f;
    });
    runtime.GetTime().SetTimeScale(0.5f);  // slow motion stretches the wait
    // At half speed 110 frames are 110 / 60 * 0.5 = 0.92 game seconds, short of the delay of 1.
    // The 12 frames after that bring it to 122 / 60 * 0.5 = 1.02, just past it.
    Frames(110);
    EXPECT_EQ(vcam.Priority(), 10);
    Frames(12);
    EXPECT_EQ(vcam.Priority(), 50);
    // Once: a priority set later by someone else stays.
    vcam.SetPriority(5);
    // Another 2 game seconds, twice the delay, so a timer that repeated would have overwritten the
    // 5.
    Frames(240);
    EXPECT_EQ(vcam.Priority(), 5);
}

}  // namespace
}  // namespace VelkinTest
