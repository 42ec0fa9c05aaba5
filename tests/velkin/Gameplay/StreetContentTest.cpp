// The shipped street parts: their targets, the finish part, the celebration, and hits that pay.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/velkin/Gameplay/StreetFixture.h"
#include "velkin/Gameplay/Aim.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Finish.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Pools/Pool.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/VirtualCamera.h"
#include "engine/anim/Anim.h"
#include "engine/physics/PhysicsService.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "engine/ui/CanvasService.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/UI/FlyingUISpawner.h"
#include "velkin/Utilities/LazySugar.h"

namespace {

// The street parts the game ships, read from the repository's content folder.
class StreetContent : public StreetTest::Fixture {
protected:
    // The base fixture's constructor has already run here and registered the render, UI, physics
    // and audio types, so the library gets a registry that knows the component types the templates
    // name.
    StreetContent() {
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(PAPERROUTE_SOURCE_DIR "/content", runtime.Types()));
    }
    // Looks at direct children only and returns the first with a matching name. A missing name
    // throws, so a child renamed in the content fails the test with that name in the message.
    static Engine::Transform& Child(const Engine::Transform& parent, const std::string& name) {
        for (Engine::Transform* child : parent.Children())
            if (child->GetSceneObject().Name() == name) return *child;
        throw std::runtime_error("no child " + name);
    }
    // The downcast relies on the constructor above having installed a ContentLibrary; a test that
    // swapped in another kind of content could not use this helper.
    Engine::SceneObject& Place(const std::string& name) {
        auto& library = static_cast<Engine::ContentLibrary&>(*runtime.Content());
        return Engine::Instantiate(library.LoadTemplate(name), nullptr);
    }
};

TEST_F(StreetContent, EveryPartLoadsAndCarriesTargetsOnBothSidesWithinItsLength) {
    for (const char* name :
         {"Part_Cottages", "Part_Crossing", "Part_Park", "Part_Garages", "Part_SideStreet", "Part_Townhouses"}) {
        SCOPED_TRACE(name);
        // Without an empty scene for each part, FindAll below would also count the targets of the
        // parts before it. The fixture's `scene` pointer has to follow, because its helpers create
        // their objects through it.
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
        // Capturing starts before the part is placed, so errors from loading are caught as well as
        // those from the first frame.
        Engine::LogCapture log;
        Place(name);
        Frames(1);
        EXPECT_THAT(log.Errors(), ::testing::ElementsAre());
        int left = 0;
        int right = 0;
        for (const Velkin::Aim* aim : runtime.Scenes().FindAll<Velkin::Aim>()) {
            const glm::vec3 at = aim->GetTransform().Position();
            EXPECT_GE(at.z, 0);
            EXPECT_LE(at.z, 40);
            // The road reaches 3.5 units to each side of x = 0, and the comparison is strict: a
            // target at x = -4 passes and counts as left, while one at exactly 3.5 fails.
            EXPECT_GT(std::abs(at.x), 3.5f) << aim->Name() << " stands on the road";
            EXPECT_GT(at.y, 0.5f);
            (at.x < 0 ? left : right) += 1;
            EXPECT_NE(aim->_label->Text(), "") << aim->Name();
        }
        EXPECT_GE(left, 2);
        EXPECT_GE(right, 2);
    }
}

TEST_F(StreetContent, TheFinishPartNamesBothLevelsAndStretchesItsTriggerAcrossTheRoad) {
    // Four passed levels make 5 the current level and 6 the next. The number is saved before the
    // record and the finish exist, so whichever reads it first finds it.
    SetPassedLevels(4);
    Database();
    Engine::LogCapture log;
    Place("FinishPart");
    Frames(1);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre());
    const auto finishes = runtime.Scenes().FindAll<Velkin::Finish>();
    ASSERT_EQ(finishes.size(), 1u);
    const Velkin::Finish& finish = *finishes[0];
    EXPECT_EQ(finish._currentLevelTxt->Text(), "LEVEL 5");
    EXPECT_EQ(finish._nextLevelTxt->Text(), "LEVEL 6");
    EXPECT_FALSE(finish._activateOnWin->ActiveSelf());
    const auto* trigger = finish.GetSceneObject().GetComponent<Engine::BoxCollider>();
    // Stops the test here on a missing collider, as the next lines dereference the pointer.
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_GE(trigger->Size().x, 6) << "the whole road";
}

// The celebration plays on the line's own object but animates the banners and balloons
// it names: the line, its arch and its trigger stay where the street put them, while the
// banners hop and come back down and the balloons swell and shrink in place.
TEST_F(StreetContent, CelebratingMovesTheBannersAndBalloonsAndLeavesTheLineOnTheRoad) {
    Database();
    Place("FinishPart");
    Frames(1);
    const auto finishes = runtime.Scenes().FindAll<Velkin::Finish>();
    ASSERT_EQ(finishes.size(), 1u);
    Engine::Transform& line = finishes[0]->GetTransform();
    Engine::Transform& arch = Child(line, "Arch");
    const glm::vec3 lineAt = line.Position();
    const glm::vec3 archAt = arch.Position();
    // World positions at rest. The keys also decide which children are followed in the frame loop
    // below.
    std::map<std::string, glm::vec3> start;
    for (const char* name : {"Current banner", "Next banner", "Left balloons", "Right balloons"})
        start[name] = Child(line, name).Position();

    // Dropped adds 1.5 to the height, so the rider starts at y = 2 and falls into the trigger;
    // nothing has to steer it over the line.
    Dropped<Velkin::Player>("Rider", {0, 0.5f, 20});
    // Entries start at 0 when first read through operator[], so a banner that only sank would keep
    // a peak of 0 and fail the height check.
    std::map<std::string, float> highest;
    std::map<std::string, float> largest;
    float lineDrift = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        // Keeps the worst drift of all frames, so a line that moved and then came back is caught
        // too.
        lineDrift = std::max({lineDrift, glm::distance(line.Position(), lineAt), glm::distance(arch.Position(), archAt)});
        for (const auto& [name, at] : start) {
            const Engine::Transform& part = Child(line, name);
            highest[name] = std::max(highest[name], part.Position().y - at.y);
            largest[name] = std::max(largest[name], part.LocalScale().x);
        }
    }
    // Without a win nothing would have been set off, and the stillness of the line would prove
    // nothing, so the test ends here in that case.
    ASSERT_TRUE(Velkin::Utilities::LazySugar::FindLazy<Velkin::Core::GameStateMachine>()->Was<Velkin::Core::WinState>()) << "the rider crossed";
    EXPECT_LT(lineDrift, 1e-4f) << "the line and its arch stay on the road";
    for (const char* banner : {"Current banner", "Next banner"}) {
        SCOPED_TRACE(banner);
        EXPECT_GT(highest[banner], 0.3f) << "it jumps";
        // Read after all 180 frames, so the hop has to be over by then.
        EXPECT_LT(glm::distance(Child(line, banner).Position(), start[banner]), 1e-3f) << "and lands where it was";
    }
    for (const char* balloons : {"Left balloons", "Right balloons"}) {
        SCOPED_TRACE(balloons);
        EXPECT_GT(largest[balloons], 1.05f) << "they pulse";
        EXPECT_LT(glm::distance(Child(line, balloons).Position(), start[balloons]), 1e-4f) << "in place";
    }
}

// From the tap to money on the counter, with the shipped target, paper and HUD: a target
// 40 units away is reached in 1.2 s of flight (0.03 s a unit), picked in the step the paper
// arrives, and its icons reach the counter well under half a second later.
TEST_F(StreetContent, ATargetFortyUnitsAwayPaysOnTheCounterSoonAfterThePaperArrives) {
    runtime.AddService<Engine::CanvasService>();
    runtime.SetScreenSize({540, 960});
    Database();
    auto& camera = scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>();
    camera.main = true;
    camera.GetTransform().SetPosition({0, 1.75f, 0});
    Place("Hud");
    const auto pools = runtime.Scenes().FindAll<Velkin::Pool>();
    ASSERT_EQ(pools.size(), 1u);
    // No frame has run since the HUD was placed, so these icons can only come from the placing
    // itself.
    EXPECT_EQ(pools[0]->IdleCount(), 24u) << "the HUD's icons are made with the level, not at the first payout";
    Engine::SceneObject& target = Place("Target");
    target.GetTransform().SetPosition({4, 1.5f, 40});
    Frames(1);
    // This reference turns empty once the target is destroyed, which is how the loop notices the
    // pick. The plain `target` reference must not be used after that.
    const Engine::Ref<Engine::SceneObject> aim(target);
    const glm::vec3 from{0.24f, 1.5f, 0.55f};
    auto& library = static_cast<Engine::ContentLibrary&>(*runtime.Content());
    Engine::SceneObject& paper = Engine::Instantiate(library.LoadTemplate("Paper"), from, glm::quat(1, 0, 0, 0), nullptr);
    // Aimed at the near side of the hit sphere, where the camera's ray would meet it.
    const glm::vec3 hit = target.GetTransform().Position() - glm::normalize(target.GetTransform().Position() - from) * 0.75f;
    // The centre of the target is about 39.63 units from the start; less the 0.75 taken off above,
    // 38.88 units remain, which at 0.03 s a unit gives about 1.17 s.
    const float flight = glm::distance(from, hit) * Velkin::Paper::kSecondsPerUnit;
    paper.GetComponent<Velkin::Paper>()->ThrowToPoint(hit);
    const float thrown = runtime.GetTime().GameTime();

    // -1 stands for "not yet". Elapsed time cannot be negative, so the first moment noted is kept
    // and the checks after the loop can tell a missing event from an early one.
    float picked = -1;
    float paid = -1;
    // Ends at the first payment, or after 240 frames if none comes, so a failure cannot hang the
    // test.
    for (int frame = 0; frame < 240 && paid < 0; ++frame) {
        Frames(1);
        const float now = runtime.GetTime().GameTime() - thrown;
        if (picked < 0 && aim.IsEmpty()) picked = now;
        // Anything above 0 counts, so this marks the first money to arrive and not the whole
        // reward.
        if (Money() > 0) paid = now;
    }
    ASSERT_GE(picked, 0) << "the paper picked the target";
    ASSERT_GE(paid, 0) << "money reached the counter";
    RecordProperty("flight", std::to_string(flight));
    RecordProperty("tapToMoney", std::to_string(paid));
    EXPECT_NEAR(picked, flight, 0.06f) << "the hit answers when the paper arrives";
    EXPECT_LT(paid - picked, 0.45f) << "the icons' flight to the counter is short";
}

// A finger is wide and the targets are small at the far end of the view: a tap within
// about 30 px of a target's centre on the portrait screen must still throw at it, from the
// play camera as the level rig sets it up, near and far down the pavement. Tested through
// the same ray query a throw makes.
TEST_F(StreetContent, ATapWithinThirtyPixelsOfATargetsCentreHitsIt) {
    Engine::RegisterAnimTypes(runtime.Types());  // the rig holds the rider
    runtime.SetScreenSize({540, 960});
    auto& library = static_cast<Engine::ContentLibrary&>(*runtime.Content());
    const Engine::Transform& rig = Child(library.LoadTemplate("LevelCommon").GetTransform(), "First Person Cam");
    const auto* view = rig.GetSceneObject().GetComponent<Engine::VirtualCamera>();
    ASSERT_NE(view, nullptr);
    auto& camera = scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>();
    camera.main = true;
    camera.fieldOfView = view->fieldOfView;
    camera.GetTransform().SetPosition(view->followOffset);
    camera.GetTransform().SetRotation(rig.LocalRotation());
    const auto* settings = Velkin::Gameplay::GameplaySettings::Instance();
    ASSERT_NE(settings, nullptr);
    auto& physics = *runtime.FindService<Engine::PhysicsService>();

    struct Case {
        const char* name;
        glm::vec3 at;
    };
    for (const Case& c : {Case{"Target", {2.5f, 1.5f, 10}}, Case{"Target", {-3.5f, 1.5f, 18}}, Case{"Target", {4, 2, 26}},
                          Case{"TargetGold", {4.2f, 2.4f, 24}}}) {
        SCOPED_TRACE(std::string(c.name) + " at z " + std::to_string(c.at.z));
        Engine::SceneObject& target = Place(c.name);
        target.GetTransform().SetPosition(c.at);
        Frames(3);  // a physics step places the new sphere in the world
        const glm::vec2 centre(camera.WorldToScreenPoint(target.GetTransform().Position()));
        for (int step = 0; step < 8; ++step) {
            const float angle = glm::radians(45.0f * static_cast<float>(step));
            const glm::vec2 tap = centre + 30.0f * glm::vec2(std::cos(angle), std::sin(angle));
            const Engine::Ray ray = camera.ScreenPointToRay(tap);
            const auto hit = physics.Raycast(ray.origin, ray.direction, 1000, settings->paperLayer);
            ASSERT_TRUE(hit.has_value()) << "the tap at " << step * 45 << " degrees met nothing";
            EXPECT_EQ(&hit->collider->GetSceneObject(), &target) << "the tap at " << step * 45 << " degrees";
        }
        Engine::Destroy(target);
        Frames(1);
    }
}

// A money icon goes back to its pool as it lands: one left on the counter covers the
// counter's own coin with a second, smaller "$", and slow motion stretches its stay four
// times. Every icon still lands and pays first.
TEST_F(StreetContent, TheHudsMoneyIconsLeaveTheCounterAsTheyLandAndEachPays) {
    runtime.AddService<Engine::CanvasService>();
    runtime.SetScreenSize({540, 960});
    Database();
    auto& camera = scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>();
    camera.main = true;
    Place("Hud");
    Frames(1);
    Velkin::Pool& pool = *runtime.Scenes().FindAll<Velkin::Pool>().at(0);
    Velkin::FlyingUISpawner& spawner = *runtime.Scenes().FindAll<Velkin::FlyingUISpawner>().at(0);
    // The pool and the money carry over from the normal pass to the slow one, so each pass
    // measures against its own starting values.
    for (const float timeScale : {1.0f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        runtime.GetTime().SetTimeScale(timeScale);
        const float before = Money();
        const std::size_t idle = pool.IdleCount();
        spawner.Spawn({0, 1.5f, 8}, 4);
        // Holds before any frame has run: the spawner takes all four icons from the pool during
        // the call.
        ASSERT_EQ(idle - pool.IdleCount(), 4u);
        float lastPaid = -1, lastBack = -1;
        for (int frame = 0; frame < 240 && (lastBack < 0 || lastPaid < 0); ++frame) {
            Frames(1);
            const float now = runtime.GetTime().GameTime();
            // Exact comparison works because small whole numbers are exact in a float; the fourth
            // payment is the one that meets it.
            if (lastPaid < 0 && Money() == before + 4) lastPaid = now;
            if (lastBack < 0 && pool.IdleCount() == idle) lastBack = now;
            // Payment is looked at before the return, so an icon may do both in the same frame,
            // but a full pool ahead of the full payment fails.
            if (lastBack >= 0) {
                EXPECT_GE(lastPaid, 0) << "an icon went back before it paid";
            }
        }
        ASSERT_GE(lastPaid, 0) << "every icon paid";
        ASSERT_GE(lastBack, 0) << "every icon went back";
        EXPECT_LE(lastBack - lastPaid, 0.04f) << "game seconds the last icon stayed on the counter";
    }
}

}  // namespace
