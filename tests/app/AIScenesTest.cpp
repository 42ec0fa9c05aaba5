/*
 * Plays two shipped AI scenes headless and checks what they lead to. Each test starts a game
 * session from the fixture's options, steps it until it finishes, then looks up components in the
 * scenes, which are still loaded. The gatherers' test also samples every step, since flights and
 * dropped loads can be over before the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasText.h"
#include "tests/support/TempDir.h"
#include "velkin/AI/GatherableResource.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/AI/GathererStates.h"
#include "velkin/AI/SampleAI.h"
#include "velkin/AI/StockPile.h"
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
    const auto gatherers = scenes.FindAll<Velkin::Gatherer>();
    ASSERT_EQ(gatherers.size(), 4u);
    const std::size_t shippedPiles = scenes.FindAll<Velkin::GatherableResource>().size();
    EXPECT_GE(shippedPiles, 5u);
    // Counts gatherers seen fleeing, summed over steps: one flight lasting 30 steps adds 30.
    int fled = 0;
    // The peak starts at the shipped count, so only a step with more piles than that can raise it.
    std::size_t mostPiles = shippedPiles;
    while (!session.Finished()) {
        session.Step();
        for (const Velkin::Gatherer* g : gatherers)
            fled += dynamic_cast<Velkin::Flee*>(g->Machine().CurrentState()) != nullptr;
        std::vector<Velkin::GatherableResource*> piles;
        for (Engine::Scene* scene : scenes.Loaded()) {
            for (const auto& object : scene->Objects())
                if (object->GetComponent<Velkin::GatherableResource>()) piles.push_back(object->GetComponent<Velkin::GatherableResource>());
        }
        mostPiles = std::max(mostPiles, piles.size());
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const Velkin::StockPile* stock = scenes.FindFirst<Velkin::StockPile>();
    ASSERT_NE(stock, nullptr);
    EXPECT_GT(stock->Gathered(), 50);
    EXPECT_EQ(stock->_stockpileText->Text(), std::to_string(stock->Gathered()) + "/2000");
    EXPECT_GT(fled, 0) << "no gatherer met a beast";
    EXPECT_GT(mostPiles, shippedPiles) << "no load was dropped";
    std::set<std::pair<int, int>> cells;  // 4 x 4 m cells the gatherers stand in
    for (const Velkin::Gatherer* g : gatherers) {
        const glm::vec3 p = g->GetTransform().Position();
        // floor, not a plain cast, keeps the cells equal in size across zero: -1 / 4 falls in cell
        // -1 and 1 / 4 in cell 0, where a cast would put both in 0.
        cells.insert({static_cast<int>(std::floor(p.x / 4)), static_cast<int>(std::floor(p.z / 4))});
    }
    EXPECT_GE(cells.size(), 2u) << "the gatherers are spread out";
    // The last frame, the one a screenshot keeps, shows a dropped load or a flight.
    bool fleeing = false;
    for (const Velkin::Gatherer* g : gatherers) fleeing |= dynamic_cast<Velkin::Flee*>(g->Machine().CurrentState()) != nullptr;
    int dropped = 0;
    for (const Velkin::GatherableResource* pile : scenes.FindAll<Velkin::GatherableResource>())
        dropped += pile->GetSceneObject().Name() == "Dropped Wood";
    EXPECT_TRUE(fleeing || dropped > 0) << "fleeing " << fleeing << ", dropped piles " << dropped;
}

TEST_F(AIScenes, SampleKeysSwitchTheStateShownAboveTheCharacter) {
    auto options = Headless("SampleAI", 60);
    // The script presses and lets go of o, then y; the checks below see only the state left at the
    // end.
    options.inputFile = dir.Write("keys.txt", "10 key-down o\n11 key-up o\n30 key-down y\n31 key-up y\n");
    Engine::LogCapture log;
    PaperRoute::GameSession session(options);
    ASSERT_TRUE(session.Start());
    while (!session.Finished()) session.Step();
    auto* sample = session.Runtime().Scenes().FindFirst<Velkin::SampleAI>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Fsm()->CurrentState()->Commentary(), "Rush");
    const auto* label = sample->GetSceneObject().GetComponentInChildren<Engine::CanvasText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "Rush");
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
