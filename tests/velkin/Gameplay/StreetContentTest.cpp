#include <gmock/gmock.h>

#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/velkin/Gameplay/StreetFixture.h"
#include "velkin/Gameplay/Aim.h"
#include "velkin/Gameplay/Finish.h"

namespace {

// The street parts the game ships, read from the repository's content folder.
class StreetContent : public StreetTest::Fixture {
protected:
    StreetContent() {
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(PAPERROUTE_SOURCE_DIR "/content", runtime.Types()));
    }
    Engine::SceneObject& Place(const std::string& name) {
        auto& library = static_cast<Engine::ContentLibrary&>(*runtime.Content());
        return Engine::Instantiate(library.LoadTemplate(name), nullptr);
    }
};

TEST_F(StreetContent, EveryPartLoadsAndCarriesTargetsOnBothSidesWithinItsLength) {
    for (const char* name :
         {"Part_Cottages", "Part_Crossing", "Part_Park", "Part_Garages", "Part_SideStreet", "Part_Townhouses"}) {
        SCOPED_TRACE(name);
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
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
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_GE(trigger->Size().x, 6) << "the whole road";
}

}  // namespace
