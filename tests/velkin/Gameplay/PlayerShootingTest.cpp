#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/ui/Ui.h"
#include "tests/velkin/Gameplay/RiderFixture.h"
#include "velkin/Core/GameState.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Hand.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Gameplay/PlayerShooting.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Gameplay/StickyHand.h"

namespace VelkinTest {
namespace {

using Velkin::Paper;
using Velkin::PlayerShooting;
using Velkin::Gameplay::Hand;

constexpr glm::vec2 kCentre{270, 480};  // the middle of the default 540 x 960 screen
constexpr int kAimLayer = 10;

// Settings with both paper templates; a camera at the origin looking down +Z; a board on
// the aim layer 20 units ahead; the hand with its animator and the held paper models; and
// the shooter throwing from a point below and right of the camera.
class ShootingTest : public RiderFixture {
protected:
    void SetUpScene(bool paperAir = false, const std::string& paperLayer = "1024") {
        const std::string paper = R"({"name": "NAME", "components": [
            {"type": "SphereCollider", "radius": 0.05},
            {"type": "Rigidbody", "id": "rb", "useGravity": false},
            {"type": "Paper", "_rb": "rb", "_speed": 10, "_forceMode": "VelocityChange",
             "_lifetimeAfterTouch": 1, "_LookToDirection": false}]})";
        auto named = [&](const char* name) {
            std::string text = paper;
            text.replace(text.find("NAME"), 4, name);
            return text;
        };
        UseContent({{"resources/GameplaySettings.json",
                     R"({"type": "GameplaySettings", "paperLayer": )" + paperLayer +
                         R"(, "paperAir": )" + (paperAir ? "true" : "false") +
                         R"(, "paperPrefab": {"template": "TestPaper"}, "paperAirPrefab": {"template": "TestPlane"}})"},
                    {"resources/Layers.json", R"({"type": "LayerSettings"})"},
                    {"resources/CoreSettings.json", R"({"type": "CoreSettings"})"},
                    {"templates/TestPaper.json", named("TestPaper")},
                    {"templates/TestPlane.json", named("TestPlane")}});

        camera = &scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>();
        Engine::SceneObject& board = scene->CreateObject("Board");
        board.SetLayer(kAimLayer);
        board.GetTransform().SetPosition({0, 0, 20});
        board.AddComponent<Engine::BoxCollider>().SetSize({40, 40, 1});

        controller = std::make_unique<Engine::AnimatorController>();
        Engine::AnimatorParameter attack;
        attack.name = "Attack";
        controller->AddParameter(attack);
        Engine::AnimatorState idle;
        idle.name = "Idle";
        controller->AddState(idle);
        Engine::SceneObject& handObject = scene->CreateObject("Hand");
        auto& animator = handObject.AddComponent<Engine::Animator>();
        animator.controller = controller.get();
        papersRoot = &scene->CreateObject("Papers", &handObject.GetTransform());
        paperModel = &scene->CreateObject("PaperModel", &papersRoot->GetTransform());
        planeModel = &scene->CreateObject("PlaneModel", &papersRoot->GetTransform());
        hand = &handObject.AddComponent<Hand>();
        hand->animator = &animator;
        hand->papersRoot = papersRoot;
        hand->paper = paperModel;
        hand->paperAir = planeModel;

        Engine::SceneObject& shotPoint = scene->CreateObject("ShotPoint");
        shotPoint.GetTransform().SetPosition({0.3f, -0.3f, 0.5f});
        shooter = &scene->CreateObject("Shooter").AddComponent<PlayerShooting>();
        shooter->hand = hand;
        shooter->_shotDelay = 0.3f;
        shooter->_shotPoint = &shotPoint.GetTransform();
    }

    std::vector<Paper*> Papers() { return runtime.Scenes().FindAll<Paper>(); }
    bool Attacked() const { return hand->animator->IsTriggerSet("Attack"); }

    std::unique_ptr<Engine::AnimatorController> controller;
    Engine::CameraComponent* camera = nullptr;
    Hand* hand = nullptr;
    Engine::SceneObject* papersRoot = nullptr;
    Engine::SceneObject* paperModel = nullptr;
    Engine::SceneObject* planeModel = nullptr;
    PlayerShooting* shooter = nullptr;
};

TEST_F(ShootingTest, ATapOnTheAimLayerJumpsAFreshPaperFromTheShotPointToTheHit) {
    SetUpScene();
    const glm::vec2 pointer{300, 520};
    Input().QueueTap(2, pointer);
    Frames(2);

    ASSERT_EQ(Papers().size(), 1u);
    Paper& paper = *Papers().front();
    EXPECT_EQ(paper.GetSceneObject().Name().rfind("TestPaper", 0), 0u) << paper.GetSceneObject().Name();
    EXPECT_TRUE(paper.TweenAnim().IsActive());
    EXPECT_TRUE(Attacked());
    EXPECT_FALSE(papersRoot->ActiveSelf());

    // One frame into its jump: on the way from the shot point to the hit, within the arc.
    const Engine::Ray ray = camera->ScreenPointToRay(pointer);
    const glm::vec3 hit = ray.origin + ray.direction * ((19.5f - ray.origin.z) / ray.direction.z);
    const glm::vec3 from(0.3f, -0.3f, 0.5f);
    const glm::vec3 at = paper.GetTransform().Position();
    const glm::vec3 along = glm::normalize(hit - from);
    EXPECT_LT(glm::length((at - from) - along * glm::dot(at - from, along)), 0.11f);
    EXPECT_LT(glm::distance(at, from), 1);
    for (int i = 0; i < 60 && paper.TweenAnim().IsActive(); ++i) Frames(1);
    EXPECT_FALSE(paper.TweenAnim().IsActive());
    EXPECT_LT(glm::distance(paper.GetTransform().Position(), hit), 0.2f) << "it lands where the ray met the board";
}

// The HUD's pills and bars catch the pointer: a tap on one throws nothing and leaves the
// throw interval unspent, so the next tap on the street throws at once.
TEST_F(ShootingTest, ATapOnTheHudThrowsNothing) {
    Engine::RegisterUiTypes(runtime.Types());
    auto& ui = runtime.AddService<Engine::CanvasService>();
    SetUpScene();
    Engine::SceneObject& hud = scene->CreateObject("Hud");
    hud.AddComponent<Engine::Canvas>();
    hud.AddComponent<Engine::RectTransform>();
    Engine::SceneObject& pill = scene->CreateObject("Pill", &hud.GetTransform());
    auto& rect = pill.AddComponent<Engine::RectTransform>();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({200, 100});
    pill.AddComponent<Engine::CanvasImage>();
    (void)ui;
    Input().QueueTap(2, {270, 930});
    Frames(3);
    EXPECT_TRUE(Papers().empty());
    EXPECT_FALSE(Attacked());
    Input().QueueTap(5, kCentre);
    Frames(2);
    EXPECT_EQ(Papers().size(), 1u);
}

TEST_F(ShootingTest, WithNothingOnTheAimLayersThePaperFliesAlongTheRayFromTheShotPoint) {
    for (const char* mask : {"0", "256"}) {  // an empty mask; a mask without the board's layer
        SCOPED_TRACE(mask);
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        SetUpScene(false, mask);
        const glm::vec2 pointer{100, 800};
        Input().QueueTap(runtime.GetTime().FrameCount() + 2, pointer);
        Frames(2);
        ASSERT_EQ(Papers().size(), 1u);
        Paper& paper = *Papers().front();
        EXPECT_FALSE(paper.TweenAnim().IsActive());
        const glm::vec3 start = paper.GetTransform().Position();
        EXPECT_LT(glm::distance(start, glm::vec3(0.3f, -0.3f, 0.5f)), 0.25f);
        Frames(2);
        const glm::vec3 direction = camera->ScreenPointToRay(pointer).direction;
        EXPECT_NEAR(glm::distance(paper._rb->Velocity(), direction * 10.0f), 0, 1e-3f);
    }
}

TEST_F(ShootingTest, TheIntervalBetweenThrowsIsRealTimeAndDropsEarlyTaps) {
    // Frames of 50 ms: taps at real 1.00, 1.20 and 1.35 s; 0.3 s apart at the least.
    for (float timeScale : {1.0f, 0.25f}) {
        SCOPED_TRACE(timeScale);
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        SetUpScene();
        runtime.GetTime().SetTimeScale(timeScale);
        const long first = runtime.GetTime().FrameCount();
        const float realStart = runtime.GetTime().UnscaledTime();
        std::vector<float> thrownAt;
        for (long frame : {20, 24, 27}) Input().QueueTap(first + frame, kCentre);
        for (int i = 0; i < 40; ++i) {
            const std::size_t before = Papers().size();
            runtime.Step(0.05f);
            if (Papers().size() > before) thrownAt.push_back(runtime.GetTime().UnscaledTime() - realStart);
        }
        ASSERT_EQ(thrownAt.size(), 2u);
        EXPECT_NEAR(thrownAt[0], 1.00f, 1e-4f);
        EXPECT_NEAR(thrownAt[1], 1.35f, 1e-4f);
    }
}

TEST_F(ShootingTest, ATapExactlyAtTheNextPossibleShotIsDropped) {
    SetUpScene();
    shooter->_shotDelay = 0.5f;  // binary-exact times: frames of 0.25 s
    for (long frame : {1, 3, 5}) Input().QueueTap(frame, kCentre);
    runtime.Step(0.25f);
    ASSERT_EQ(Papers().size(), 1u);
    EXPECT_EQ(shooter->_timeOfNextPossibleShot, 0.75f);
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    ASSERT_EQ(runtime.GetTime().UnscaledTime(), 0.75f);
    EXPECT_EQ(Papers().size(), 1u);
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    EXPECT_EQ(Papers().size(), 2u);
}

TEST_F(ShootingTest, HoldingTheFingerDownThrowsOnce) {
    SetUpScene();
    Input().Queue(2, {Engine::InputEvent::Type::PointerDown, Engine::Key::Unknown, kCentre});
    Frames(60);
    EXPECT_EQ(Papers().size(), 1u);
}

TEST_F(ShootingTest, AfterTheLevelEndsTapsThrowNothingAndTheHandStaysStill) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        machine = &scene->CreateObject("Flow").AddComponent<Velkin::Core::GameStateMachine>();
        SetUpScene();
        Frames(1);
        if (win)
            machine->Push<Velkin::Core::WinState>();
        else
            machine->Push<Velkin::Core::LoseState>();
        Input().QueueTap(runtime.GetTime().FrameCount() + 1, kCentre);
        Frames(30);
        EXPECT_TRUE(Papers().empty());
        EXPECT_FALSE(Attacked());
        EXPECT_TRUE(papersRoot->ActiveSelf());
    }
}

TEST_F(ShootingTest, TheAirPaperSettingPicksTheTemplateAndTheModelInTheHand) {
    for (bool air : {false, true}) {
        SCOPED_TRACE(air);
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        SetUpScene(air);
        Input().QueueTap(runtime.GetTime().FrameCount() + 1, kCentre);
        Frames(1);
        EXPECT_EQ(paperModel->ActiveSelf(), !air);
        EXPECT_EQ(planeModel->ActiveSelf(), air);
        ASSERT_EQ(Papers().size(), 1u);
        EXPECT_EQ(Papers().front()->GetSceneObject().Name().rfind(air ? "TestPlane" : "TestPaper", 0), 0u);
    }
}

TEST_F(ShootingTest, TheHandGetsItsNextPaperFromTheAnimationByName) {
    SetUpScene();
    Frames(1);
    hand->ThrowPaper();
    EXPECT_FALSE(papersRoot->ActiveSelf());
    hand->Invoke("TakeNewPaper", 0.1f);
    Frames(3);
    EXPECT_FALSE(papersRoot->ActiveSelf());
    Frames(5);
    EXPECT_TRUE(papersRoot->ActiveSelf());
}

TEST_F(ShootingTest, WithoutACameraTheThrowFailsLoudly) {
    SetUpScene();
    Engine::DestroyImmediate(camera->GetSceneObject());
    Engine::LogCapture log;
    Input().QueueTap(2, kCentre);
    Frames(2);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors().front().find("PlayerShooting"), std::string::npos) << log.Errors().front();
}

// The hand prompt and the shooter read the same press: the tap that closes the prompt
// throws too.
TEST_F(ShootingTest, TheTapThatClosesAHandPromptAlsoThrows) {
    SetUpScene();
    auto& slowMotion = scene->CreateObject("SlowMotion").AddComponent<Velkin::Gameplay::SlowMotionController>();
    Engine::SceneObject& prompt = scene->CreateObject("Prompt");
    prompt.AddComponent<Engine::CanvasGroup>();
    auto& sticky = prompt.AddComponent<Velkin::StickyHand>();
    sticky.target = &scene->FindObject("Board")->GetTransform();
    Frames(1);
    ASSERT_TRUE(sticky.IsShown());
    ASSERT_EQ(slowMotion.MemberCount(), 1u);
    Input().QueueTap(3, kCentre);
    Frames(2);
    EXPECT_FALSE(sticky.IsShown());
    EXPECT_EQ(slowMotion.MemberCount(), 0u);
    EXPECT_EQ(Papers().size(), 1u);
}

// An attacker whose state the test sets: it neither looks for a rider nor moves.
class StandInAttacker final : public Velkin::Enemy {
public:
    void Set(bool chasing, bool leaping) {
        _isChasing = chasing;
        _isAttackBegan = leaping;
    }

protected:
    void OnStart() override {}
    void OnUpdate() override {}
};

// While an attacker runs or leaps at the rider, a tap anywhere sends the paper to it: the
// leaping one before a nearer runner; a tap on an attacker keeps its own aim; an attacker
// standing idle, or the setting turned off, leaves the throw where the finger put it.
TEST_F(ShootingTest, ATapWhileAnAttackerComesSendsThePaperToIt) {
    struct Case {
        const char* name;
        bool chasing, leaping;      // the far attacker, 12 units ahead on the left
        bool nearChasing;           // a runner 8 units ahead on the right
        bool tapOnNear;             // the finger lands on the near runner's body
        bool assist;
        int expected;               // 0: where the finger was, 1: the far one, 2: the near one
    };
    const Case cases[] = {
        {"a runner draws the throw", true, false, false, false, true, 1},
        {"a leap before a nearer runner", false, true, true, false, true, 1},
        {"the nearer of two runners", true, false, true, false, true, 2},
        {"a tap on an attacker keeps its aim", false, true, true, true, true, 0},
        {"an idle attacker changes nothing", false, false, false, false, true, 0},
        {"the setting off", true, true, false, false, false, 0},
    };
    const glm::vec3 far(-4, 0, 12), near(3, 0, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        SetUpScene();
        shooter->_throwAtAttacker = c.assist;
        auto add = [&](const char* name, glm::vec3 at, bool chasing, bool leaping) {
            Engine::SceneObject& object = scene->CreateObject(name);
            object.SetLayer(kAimLayer);
            object.GetTransform().SetPosition(at);
            object.AddComponent<Engine::BoxCollider>().SetSize({1, 3, 1});
            object.AddComponent<StandInAttacker>().Set(chasing, leaping);
        };
        add("Far", far, c.chasing, c.leaping);
        add("Near", near, c.nearChasing, false);
        Frames(1);
        const glm::vec2 pointer = c.tapOnNear ? glm::vec2(camera->WorldToScreenPoint(near)) : glm::vec2(270, 300);
        const auto onBoard = [&] {
            const Engine::Ray ray = camera->ScreenPointToRay(pointer);
            return ray.origin + ray.direction * ((19.5f - ray.origin.z) / ray.direction.z);
        };
        const glm::vec3 expected[] = {c.tapOnNear ? glm::vec3(near.x, near.y, near.z - 0.5f) : onBoard(),
                                      far + glm::vec3(0, 0.5f, 0), near + glm::vec3(0, 0.5f, 0)};
        Input().QueueTap(runtime.GetTime().FrameCount() + 1, pointer);
        Frames(1);
        ASSERT_EQ(Papers().size(), 1u);
        Frames(2);
        // A few frames into its flight it is on the line to where it was sent.
        const glm::vec3 from(0.3f, -0.3f, 0.5f);
        const glm::vec3 at = Papers().front()->GetTransform().Position();
        const glm::vec3 along = glm::normalize(expected[c.expected] - from);
        EXPECT_GT(glm::dot(at - from, along), 0.3f);
        EXPECT_LT(glm::length((at - from) - along * glm::dot(at - from, along)), 0.15f)
            << at.x << " " << at.y << " " << at.z;
    }
}

}  // namespace
}  // namespace VelkinTest
