#pragma once

#include <string>

#include "engine/anim/Anim.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenService.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/PlayerMovement.h"

namespace VelkinTest {

// Physics, tweens and animation installed, a state machine in the scene that starts the run, and a rider put
// together in code the way its template puts it together: a root with the unit's own
// capsule and a gravity-free kinematic body, a full body with one limb, the hand and its
// riding pose, the bike apart from the rider, both end cameras and the confetti.
class RiderFixture : public Fixture {
protected:
    RiderFixture() {
        Engine::RegisterPhysicsTypes(runtime.Types());
        Engine::RegisterAnimTypes(runtime.Types());
        // The shipped papers whoosh as they are thrown; the sound goes to the silent back end.
        Engine::RegisterAudioTypes(runtime.Types());
        Engine::RegisterRenderTypes(runtime.Types());
        runtime.AddService<Engine::PhysicsService>();
        runtime.AddService<Engine::TweenService>();
        runtime.AddService<Engine::AudioService>(runtime, Engine::AudioOutput::Silent);
        machine = &MakeMachine();
    }

    // A machine that starts the run by itself, as in a level without a tutorial.
    Velkin::Core::GameStateMachine& MakeMachine(bool startsRunning = true) {
        auto& made = scene->CreateObject("Flow").AddComponent<Velkin::Core::GameStateMachine>();
        if (startsRunning) made._startState = Velkin::Core::CommonGameState::Running;
        return made;
    }

    struct Rider {
        Engine::SceneObject* root = nullptr;
        Velkin::Player* player = nullptr;
        Velkin::PlayerMovement* movement = nullptr;
        Engine::SceneObject* body = nullptr;
        Engine::Rigidbody* limb = nullptr;
        Engine::SceneObject* hand = nullptr;
        Engine::Transform* runPoint = nullptr;
        Engine::Rigidbody* bike = nullptr;
        Engine::Animator* bikeAnimator = nullptr;
        Engine::VirtualCamera* loseCam = nullptr;
        Engine::VirtualCamera* winCam = nullptr;
        Engine::SceneObject* confetti = nullptr;
    };

    Rider MakeRider(glm::vec3 at = {0, 0, 0}, float yawDegrees = 0) {
        Rider r;
        r.root = &scene->CreateObject("Rider");
        Engine::Transform& root = r.root->GetTransform();
        root.SetPosition(at);
        root.SetEulerAngles({0, yawDegrees, 0});
        r.root->AddComponent<Engine::CapsuleCollider>().SetRadius(0.4f);
        auto& rootBody = r.root->AddComponent<Engine::Rigidbody>();
        rootBody.SetKinematic(true);
        rootBody.SetUseGravity(false);

        r.body = &scene->CreateObject("Body", &root);
        r.body->AddComponent<Engine::Animator>();
        Engine::SceneObject& torso = scene->CreateObject("Torso", &r.body->GetTransform());
        torso.GetTransform().SetPosition(at + glm::vec3(0, 0.5f, 0));
        torso.AddComponent<Engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
        r.limb = &torso.AddComponent<Engine::Rigidbody>();
        r.limb->SetUseGravity(false);  // so the punch alone sets its velocity

        r.hand = &scene->CreateObject("Hand", &root);
        Engine::SceneObject& point = scene->CreateObject("RunPoint", &root);
        r.runPoint = &point.GetTransform();
        r.runPoint->SetLocalPosition({0.3f, 1.4f, 0.5f});
        r.runPoint->SetLocalEulerAngles({10, 20, 0});

        Engine::SceneObject& bike = scene->CreateObject("Bike");
        bike.GetTransform().SetPosition(at + glm::vec3(0, 0.5f, 0));
        bike.AddComponent<Engine::BoxCollider>().SetSize({0.2f, 1, 1.6f});
        r.bike = &bike.AddComponent<Engine::Rigidbody>();
        r.bike->SetUseGravity(false);
        r.bikeAnimator = &bike.AddComponent<Engine::Animator>();

        r.loseCam = &scene->CreateObject("LoseCam").AddComponent<Engine::VirtualCamera>();
        r.winCam = &scene->CreateObject("WinCam").AddComponent<Engine::VirtualCamera>();
        r.confetti = &scene->CreateObject("Confetti");
        r.confetti->SetActive(false);

        r.player = &r.root->AddComponent<Velkin::Player>();
        r.player->_animator = r.body->GetComponent<Engine::Animator>();
        r.player->_playerCharacter = r.body;
        r.player->_hand = r.hand;
        r.player->_runStateHandPoint = r.runPoint;
        r.player->_loseCam = r.loseCam;
        r.player->_winCam = r.winCam;
        r.player->_bikeAnimator = r.bikeAnimator;
        r.player->_bikeRB = r.bike;
        r.player->_confetti = r.confetti;
        r.movement = &r.root->AddComponent<Velkin::PlayerMovement>();
        return r;
    }

    Velkin::Core::GameStateMachine* machine = nullptr;
};

}  // namespace VelkinTest
