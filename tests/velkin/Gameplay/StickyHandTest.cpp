#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Visibility.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Ui.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Animations/MovementAnimation.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Gameplay/StickyHand.h"
#include "velkin/UI/FlyingUIMarks.h"
#include "velkin/UI/UiScreenPoint.h"

namespace VelkinTest {
namespace {

using Velkin::StickyHand;
using Velkin::StickyHandOwner;

// Headless, as every test is: nothing is drawn, visibility comes from the camera's frustum.
// A camera at the origin looking down +Z, the main canvas, the scene's slow motion, and an
// owner ten units ahead whose prompt template is a canvas group with the hand on it.
class StickyHandTest : public Fixture {
protected:
    void SetUpScene(bool withPrompt = true) {
        Engine::RegisterRenderTypes(runtime.Types());
        Engine::RegisterUiTypes(runtime.Types());
        runtime.AddService<Engine::TweenService>();
        runtime.AddService<Engine::VisibilityService>(runtime);
        runtime.AddService<Engine::CanvasService>(runtime);
        std::string settings = R"({"type": "GameplaySettings")";
        if (withPrompt) settings += R"(, "stickyHandPrefab": {"template": "Prompt"})";
        UseContent({{"resources/GameplaySettings.json", settings + "}"},
                    {"resources/CoreSettings.json", R"({"type": "CoreSettings"})"},
                    {"templates/Prompt.json", R"({"name": "Prompt", "components": [
                        {"type": "RectTransform", "sizeDelta": [100, 100]},
                        {"type": "CanvasGroup"}, {"type": "StickyHand", "_label": "words/CanvasText"}],
                        "children": [{"name": "Words", "id": "words", "components": [
                            {"type": "RectTransform"}, {"type": "CanvasText", "text": "TAP!"}]}]})"}});
        scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>().main = true;
        Engine::SceneObject& canvas = scene->CreateObject("HUD");
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Velkin::UI::MainCanvasMark>();
        slowMotion = &scene->CreateObject("SlowMotion").AddComponent<Velkin::Gameplay::SlowMotionController>();
        Engine::SceneObject& target = scene->CreateObject("Gold target");
        target.GetTransform().SetPosition({0, 0, 10});
        target.AddComponent<Engine::MeshRenderer>();
        owner = &target.AddComponent<StickyHandOwner>();
        owner->_handShowDelay = 0.5f;
        owner->_screenDisplaySwift = {0, -1, 0};
    }

    std::vector<StickyHand*> Prompts() { return runtime.Scenes().FindAll<StickyHand>(); }
    // Adds a half before cutting to a whole number, so a product just under a whole count, such as
    // 23.9999 for 0.4 s, doesn't lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    StickyHandOwner* owner = nullptr;
    Velkin::Gameplay::SlowMotionController* slowMotion = nullptr;
};

// A resident taught to a new player: in view long before he matters, his prompt waits for
// the rider to come within his range, says what to do, and comes again on a second approach.
TEST_F(StickyHandTest, AnOwnerWithAShowingDistanceWaitsForTheRiderAndSaysItsOwnWords) {
    SetUpScene();
    owner->_showWithin = 6;
    owner->_promptText = "Tap him!";
    owner->_handShowDelay = 0.1f;
    // Only its position matters: no hand, bike or cameras to set up.
    class StandInRider final : public Velkin::Player {
    protected:
        void OnStart() override {}
    };
    Engine::SceneObject& rider = scene->CreateObject("Rider");
    rider.AddComponent<StandInRider>();
    rider.GetTransform().SetPosition({0, 0, 0});
    Seconds(1);
    EXPECT_TRUE(Prompts().empty()) << "in view, but the rider is ten units away";

    rider.GetTransform().SetPosition({0, 0, 5});
    Seconds(0.2f);
    ASSERT_EQ(Prompts().size(), 1u);
    const StickyHand& hand = *Prompts().front();
    EXPECT_TRUE(hand.IsShown());
    EXPECT_EQ(hand._label->Text(), "Tap him!");
    EXPECT_EQ(slowMotion->MemberCount(), 1u);
    Seconds(0.5f);
    EXPECT_EQ(Prompts().size(), 1u) << "one prompt for one approach";

    rider.GetTransform().SetPosition({0, 0, -20});
    Seconds(0.2f);
    rider.GetTransform().SetPosition({0, 0, 5});
    Seconds(1);  // the first prompt still holds the game at quarter speed
    EXPECT_EQ(Prompts().size(), 2u);
}

TEST_F(StickyHandTest, InViewTheOwnerShowsAPromptAfterItsDelayThatFollowsItAndSlowsTheGame) {
    SetUpScene();
    // A play-on-visible animation beside it starts in the same headless frame.
    Engine::SceneObject& sign = scene->CreateObject("Sign");
    sign.GetTransform().SetPosition({2, 0, 10});
    sign.AddComponent<Engine::MeshRenderer>();
    auto& wave = sign.AddComponent<Velkin::Animations::MovementAnimation>();
    wave._playMode = Velkin::Animations::AnimationPlayMode::PlayOnVisible;
    wave._endPoint = {2, 3, 10};
    wave.duration = 1;
    Frames(1);
    EXPECT_TRUE(wave.IsPlaying());

    // With the frame before, this makes 25 frames, about 0.42 s, still short of the 0.5 s delay.
    // The next 12 bring it to about 0.62 s, just past it.
    Seconds(0.4f);
    EXPECT_TRUE(Prompts().empty());
    Seconds(0.2f);
    ASSERT_EQ(Prompts().size(), 1u);
    StickyHand& hand = *Prompts().front();
    EXPECT_TRUE(hand.IsShown());
    EXPECT_EQ(slowMotion->MemberCount(), 1u);
    EXPECT_EQ(&hand.GetTransform().Parent()->GetSceneObject(), scene->FindObject("HUD"));

    const auto* camera = Engine::CameraComponent::Main();
    const glm::vec2 expected(camera->WorldToScreenPoint(glm::vec3(0, -1, 10)));
    EXPECT_NEAR(Velkin::UI::UiScreenPoint::Of(hand.GetTransform())->y, expected.y, 0.5f);
    // One frame is enough for the prompt to catch up, so it follows the target directly and
    // doesn't ease towards it.
    owner->GetTransform().SetPosition({1, 0, 10});
    Frames(1);
    const glm::vec2 moved(camera->WorldToScreenPoint(glm::vec3(1, -1, 10)));
    EXPECT_NEAR(Velkin::UI::UiScreenPoint::Of(hand.GetTransform())->x, moved.x, 0.5f);
    // Two seconds give the easing time to come close to its target of 0.25.
    Seconds(2);
    EXPECT_LT(runtime.GetTime().TimeScale(), 0.3f);
}

TEST_F(StickyHandTest, ADestroyedTargetWithdrawsTheSlowMotionAndRemovesThePromptInTheSameFrame) {
    SetUpScene();
    Seconds(1);
    ASSERT_EQ(Prompts().size(), 1u);
    // The reference goes empty once the prompt is destroyed, which a plain pointer couldn't show.
    Engine::Ref<StickyHand> hand(Prompts().front());
    Engine::DestroyImmediate(owner->GetSceneObject());
    Frames(1);
    EXPECT_EQ(slowMotion->MemberCount(), 0u);
    EXPECT_TRUE(hand.IsEmpty());
}

TEST_F(StickyHandTest, ATapHidesThePromptWhichKeepsFollowingAndLeavingAndReenteringTheViewMakesASecond) {
    SetUpScene();
    Seconds(1);
    ASSERT_EQ(Prompts().size(), 1u);
    Input().QueueTap(runtime.GetTime().FrameCount() + 1, {270, 480});
    // The tap hides the prompt but doesn't destroy it, so it still counts in Prompts() and would
    // be the first of two later on.
    Frames(2);
    EXPECT_FALSE(Prompts().front()->IsShown());
    EXPECT_EQ(slowMotion->MemberCount(), 0u);
    Input().QueueTap(runtime.GetTime().FrameCount() + 1, {270, 480});
    Frames(2);  // a second tap withdraws nothing more
    EXPECT_EQ(slowMotion->MemberCount(), 0u);

    owner->GetTransform().SetPosition({0, 0, -10});  // behind the camera
    // The target has to be out of view for at least a frame, so that coming back counts as a new
    // entry and starts the delay again.
    Frames(2);
    owner->GetTransform().SetPosition({0, 0, 10});
    Seconds(1);
    ASSERT_EQ(Prompts().size(), 2u);
    // Two prompts but one request: the hidden one doesn't ask again when its target comes back
    // into view.
    EXPECT_EQ(slowMotion->MemberCount(), 1u);
    EXPECT_TRUE(Prompts().back()->IsShown());
}

TEST_F(StickyHandTest, WithoutAPromptTemplateTheOwnerSaysSoOnceAndNeverSlowsTheGame) {
    SetUpScene(false);
    Engine::LogCapture log;
    Seconds(1);
    // Sends the target out of view and back, which would make a second prompt if there were a
    // template. ElementsAre with one entry then shows that the error isn't logged a second time.
    owner->GetTransform().SetPosition({0, 0, -10});
    Frames(2);
    owner->GetTransform().SetPosition({0, 0, 10});
    Seconds(1);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre("StickyHandOwner on 'Gold target' has no prompt to show: the "
                                                     "GameplaySettings' stickyHandPrefab is unset."));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(slowMotion->MemberCount(), 0u);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 1);
}

}  // namespace
}  // namespace VelkinTest
