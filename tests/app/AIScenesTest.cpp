// The AI sample scenes played by the game: gatherers, stockpile, beasts and the sample keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/geometric.hpp>

#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasText.h"
#include "tests/support/TempDir.h"
#include "engine/anim/Animator.h"
#include "velkin/AI/BeastHunter.h"
#include "velkin/AI/GatherableResource.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/AI/GathererStates.h"
#include "velkin/AI/SampleAI.h"
#include "velkin/AI/StockPile.h"
#include "velkin/AI/StockPileGoal.h"
#include "tests/app/ShippedContent.h"

namespace {

// GoogleTest builds a new fixture for each test, so no two tests share a temporary directory.
class AIScenes : public ::testing::Test {
protected:
    PaperRoute::Options Headless(std::string scene, long frames) {
        PaperRoute::Options options = TestSupport::ShippedHeadless(dir.Path() / "data", std::move(scene), frames);
        // A fixed seed keeps the random choices the same from run to run.
        options.seed = 1;
        return options;
    }
    TestSupport::TempDir dir;
};

// A minute of the gatherers' field: wood reaches the stockpile, the workers spread over
// the field, and the beasts make some of them flee and drop what they carry.
TEST_F(AIScenes, GatherersFillTheStockpileAndFleeFromTheBeasts) {
    Engine::LogCapture log;
    PaperRoute::GameSession session(Headless("Gatherers", 3600));
    ASSERT_TRUE(session.Start());
    auto& scenes = session.Runtime().Scenes();
    const auto gatherers = scenes.FindAll<Gatherer>();
    ASSERT_EQ(gatherers.size(), 4u);
    const std::size_t shippedPiles = scenes.FindAll<GatherableResource>().size();
    EXPECT_GE(shippedPiles, 5u);
    int fled = 0;
    std::size_t mostPiles = shippedPiles;
    while (!session.Finished()) {
        session.Step();
        for (const Gatherer* g : gatherers)
            fled += dynamic_cast<Flee*>(g->Machine().CurrentState()) != nullptr;
        std::vector<GatherableResource*> piles;
        for (Engine::Scene* scene : scenes.Loaded()) {
            for (const auto& object : scene->Objects())
                if (object->GetComponent<GatherableResource>()) piles.push_back(object->GetComponent<GatherableResource>());
        }
        mostPiles = std::max(mostPiles, piles.size());
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const StockPile* stock = scenes.FindFirst<StockPile>();
    ASSERT_NE(stock, nullptr);
    EXPECT_GT(stock->Gathered(), 50);
    EXPECT_EQ(stock->_stockpileText->Text(), std::to_string(stock->Gathered()) + "/" + std::to_string(stock->_maxHeld));
    EXPECT_GT(fled, 0) << "no gatherer met a beast";
    EXPECT_GT(mostPiles, shippedPiles) << "no load was dropped";
    std::set<std::pair<int, int>> cells;  // 4 x 4 m cells the gatherers stand in
    for (const Gatherer* g : gatherers) {
        const glm::vec3 p = g->GetTransform().Position();
        cells.insert({static_cast<int>(std::floor(p.x / 4)), static_cast<int>(std::floor(p.z / 4))});
    }
    EXPECT_GE(cells.size(), 2u) << "the gatherers are spread out";
    // The last frame, the one a screenshot keeps, shows a dropped load or a flight.
    bool fleeing = false;
    for (const Gatherer* g : gatherers) fleeing |= dynamic_cast<Flee*>(g->Machine().CurrentState()) != nullptr;
    int dropped = 0;
    for (const GatherableResource* pile : scenes.FindAll<GatherableResource>())
        dropped += pile->GetSceneObject().Name() == "Dropped Wood";
    EXPECT_TRUE(fleeing || dropped > 0) << "fleeing " << fleeing << ", dropped piles " << dropped;
}

// The field has a goal a visitor sees reached: the beasts hunt the workers now and then,
// every worker says what it does, and within about two minutes the stockpile is full and
// the celebration shows.
TEST_F(AIScenes, TheStockpileFillsWithinTwoMinutesWhileTheBeastsHuntAndThenCelebrates) {
    Engine::LogCapture log;
    PaperRoute::GameSession session(Headless("Gatherers", 150 * 60));
    ASSERT_TRUE(session.Start());
    auto& scenes = session.Runtime().Scenes();
    const auto hunters = scenes.FindAll<Velkin::AI::BeastHunter>();
    ASSERT_EQ(hunters.size(), 2u);
    const Velkin::AI::StockPileGoal* goal = scenes.FindFirst<Velkin::AI::StockPileGoal>();
    ASSERT_NE(goal, nullptr);
    std::set<std::string> said;
    int huntingFrames = 0;
    long frames = 0;
    while (!session.Finished() && !goal->Reached()) {
        session.Step();
        ++frames;
        for (const Velkin::AI::BeastHunter* hunter : hunters) huntingFrames += hunter->IsHunting();
        for (const Gatherer* g : scenes.FindAll<Gatherer>())
            for (const Engine::CanvasText* text : g->GetSceneObject().GetComponentsInChildren<Engine::CanvasText>())
                said.insert(text->Text());
    }
    EXPECT_TRUE(goal->Reached()) << "after " << frames / 60 << " s the stockpile holds "
                                 << scenes.FindFirst<StockPile>()->Gathered();
    EXPECT_LE(frames, 140 * 60);
    EXPECT_GT(huntingFrames, 60) << "the beasts hunted";
    for (const char* words : {"Chopping", "Carrying home", "Fleeing!"}) EXPECT_TRUE(said.contains(words)) << words;
    session.Step();
    const Engine::SceneObject* celebration = nullptr;
    for (Engine::Scene* scene : scenes.Loaded())
        for (const auto& object : scene->Objects())
            if (object->Name() == "Celebration") celebration = object.get();
    ASSERT_NE(celebration, nullptr);
    EXPECT_TRUE(celebration->ActiveInHierarchy());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Each key switches the state shown above the character and its pace: it strolls, runs
// and rushes round its circle with the matching clip.
TEST_F(AIScenes, SampleKeysSwitchTheStateShownAboveTheCharacterAndItsPace) {
    auto options = Headless("SampleAI", 200);
    options.inputFile = dir.Write("keys.txt", "60 key-down o\n61 key-up o\n130 key-down y\n131 key-up y\n");
    Engine::LogCapture log;
    PaperRoute::GameSession session(options);
    ASSERT_TRUE(session.Start());
    auto* sample = session.Runtime().Scenes().FindFirst<Velkin::SampleAI>();
    ASSERT_NE(sample, nullptr);
    auto* animator = sample->GetSceneObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    struct Leg {
        long untilFrame;
        const char* state;
        const char* clip;
        float speed;
    } const legs[] = {{55, "Idle", "Walk", sample->_idleSpeed}, {125, "Run", "Run", sample->_runSpeed},
                      {200, "Rush", "Rush", sample->_rushSpeed}};
    long frame = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.state);
        // Measured over the last 30 frames of the leg, once the pace has settled.
        while (frame < leg.untilFrame - 30) session.Step(), ++frame;
        const glm::vec3 from = sample->GetTransform().Position();
        float walked = 0;
        glm::vec3 last = from;
        while (frame < leg.untilFrame) {
            session.Step(), ++frame;
            walked += glm::distance(sample->GetTransform().Position(), last);
            last = sample->GetTransform().Position();
        }
        EXPECT_EQ(sample->Fsm()->CurrentState()->Commentary(), leg.state);
        EXPECT_EQ(animator->CurrentStateName(), leg.clip);
        EXPECT_NEAR(walked / 0.5f, leg.speed, 0.05f * leg.speed) << "units a second";
        const auto* label = sample->GetSceneObject().GetComponentInChildren<Engine::CanvasText>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text(), leg.state);
    }
    EXPECT_GT(sample->_rushSpeed, sample->_runSpeed);
    EXPECT_GT(sample->_runSpeed, sample->_idleSpeed);
    EXPECT_GT(sample->_idleSpeed, 0.0f);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
