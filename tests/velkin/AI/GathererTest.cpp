#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/velkin/AI/AIFixture.h"
#include "velkin/AI/Beast.h"
#include "velkin/AI/EnemyDetector.h"
#include "velkin/AI/GatherableResource.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/AI/GathererStates.h"
#include "velkin/AI/StockPile.h"
#include "velkin/AI/WoodDropper.h"

namespace VelkinTest {
namespace {

// Gatherers on the ground with piles, a stockpile, a dropper whose template comes from
// content, and beasts moved by hand.
class GathererTest : public AIFixture {
protected:
    GathererTest() {
        UseContent({{"templates/Pile.json",
                     R"({"name": "Pile", "components": [{"type": "GatherableResource", "_totalAvailable": 20}]})"}});
        // The ground box is 1 high and centred at -0.5, so its top is at y = 0, where the tests
        // place their objects.
        Ground();
    }

    Gatherer& MakeGatherer(glm::vec3 at, bool walks = true) {
        Engine::SceneObject& o = scene->CreateObject("Gatherer");
        o.GetTransform().SetPosition(at);
        if (walks) o.AddComponent<Engine::NavMeshAgent>();
        auto& trigger = o.AddComponent<Engine::SphereCollider>();
        trigger.SetRadius(3);
        trigger.SetTrigger(true);
        o.AddComponent<Engine::Rigidbody>().SetKinematic(true);
        return o.AddComponent<Gatherer>();
    }
    GatherableResource& MakePile(glm::vec3 at, int total = 20) {
        Engine::SceneObject& o = scene->CreateObject("Pile");
        o.GetTransform().SetPosition(at);
        auto pile = std::make_unique<GatherableResource>();
        pile->_totalAvailable = total;
        return static_cast<GatherableResource&>(o.AddComponent(std::move(pile)));
    }
    StockPile& MakeStockPile(glm::vec3 at) {
        Engine::SceneObject& o = scene->CreateObject("StockPile");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<StockPile>();
    }
    void MakeDropper() {
        auto& dropper = scene->CreateObject("WoodDropper").AddComponent<WoodDropper>();
        dropper._prefab = runtime.Content()->FindTemplate("Pile")->GetComponent<GatherableResource>();
    }
    Engine::SceneObject& MakeBeast(glm::vec3 at) {
        Engine::SceneObject& o = scene->CreateObject("Beast");
        o.GetTransform().SetPosition(at);
        o.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        o.AddComponent<Engine::Rigidbody>().SetKinematic(true);
        o.AddComponent<Beast>();
        return o;
    }
    std::vector<GatherableResource*> Piles() {
        std::vector<GatherableResource*> piles;
        scene->CollectComponents(piles);
        return piles;
    }
    template <class S>
    static bool In(const Gatherer& g) {
        return dynamic_cast<S*>(g.Machine().CurrentState()) != nullptr;
    }
};

TEST_F(GathererTest, FillsTwentyFromOnePileInAboutTwentyThirdsOfASecondThenUnloadsOneAFrame) {
    GatherableResource& pile = MakePile({4, 0, 0});
    StockPile& stock = MakeStockPile({-4, 0, 0});
    Gatherer& gatherer = MakeGatherer({0, 0, 0});
    EXPECT_EQ(stock.Gathered(), 1) << "an enabled stockpile shows 1";

    float firstUnit = -1, full = -1;
    std::vector<int> loads;
    gatherer.OnGatheredChanged.Add([&](int load) {
        const float now = runtime.GetTime().GameTime();
        if (load == 1 && firstUnit < 0) firstUnit = now;
        if (load == 20) full = now;
        loads.push_back(load);
    });
    for (int i = 0; i < 60 * 20 && full < 0; ++i) Frames(1);
    ASSERT_GE(full, 0) << "never filled";
    // A unit every 1/3 s from the first: 19 waits, each rounded up to whole frames.
    EXPECT_GE(full - firstUnit, 19.0f / 3 - 0.5f / 60);
    EXPECT_LE(full - firstUnit, 19.0f / 3 + 19.0f / 60);
    EXPECT_FALSE(pile.GetSceneObject().ActiveSelf()) << "the emptied pile switches off";
    EXPECT_TRUE(pile.IsDepleted());

    // Walk back, then one unit a frame.
    while (!In<PlaceResourcesInStockpile>(gatherer) && runtime.GetTime().GameTime() < full + 10) Frames(1);
    ASSERT_TRUE(In<PlaceResourcesInStockpile>(gatherer));
    int before = stock.Gathered();
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_EQ(stock.Gathered(), before + 1);
        before = stock.Gathered();
    }
    Frames(30);
    EXPECT_EQ(stock.Gathered(), 21);
    EXPECT_EQ(gatherer.Gathered(), 0);
    EXPECT_TRUE(In<SearchForResource>(gatherer));
}

TEST_F(GathererTest, AGathererThatCannotMoveGoesBackToSearchAfterMoreThanASecond) {
    MakePile({5, 0, 0});
    Gatherer& gatherer = MakeGatherer({0, 0, 0});
    gatherer.GetSceneObject().GetComponent<Engine::NavMeshAgent>()->speed = 0;
    std::vector<std::pair<std::string, float>> entered;
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        const std::string now = In<MoveToSelectedResource>(gatherer) ? "move" : In<SearchForResource>(gatherer) ? "search" : "other";
        if (entered.empty() || entered.back().first != now) entered.emplace_back(now, runtime.GetTime().GameTime());
    }
    ASSERT_GE(entered.size(), 4u);
    EXPECT_EQ(entered[0].first, "search");
    EXPECT_EQ(entered[1].first, "move");
    EXPECT_EQ(entered[2].first, "search");
    EXPECT_EQ(entered[3].first, "move");
    EXPECT_GT(entered[2].second - entered[1].second, 1.0f);
    EXPECT_LT(entered[2].second - entered[1].second, 1.2f);
}

TEST_F(GathererTest, ABeastBackWithinThreeSecondsIsForgottenWhenTheFirstTimerRunsOut) {
    // Without legs, so only the beast's moves make and break the contact.
    Gatherer& gatherer = MakeGatherer({0, 0, 0}, false);
    Engine::SceneObject& beast = MakeBeast({10, 0, 0});
    EnemyDetector& detector = *gatherer.Detector();
    Frames(5);
    EXPECT_FALSE(detector.EnemyInRange());

    beast.GetTransform().SetPosition({1, 0, 0});
    Frames(5);
    EXPECT_TRUE(detector.EnemyInRange());
    EXPECT_TRUE(In<Flee>(gatherer));

    beast.GetTransform().SetPosition({10, 0, 0});
    Frames(3);
    const float left = runtime.GetTime().GameTime();
    Seconds(1);
    beast.GetTransform().SetPosition({1, 0, 0});  // back, the first timer still running
    Frames(3);
    EXPECT_TRUE(detector.EnemyInRange());
    while (runtime.GetTime().GameTime() < left + 3 - 0.1f) Frames(1);
    EXPECT_TRUE(detector.EnemyInRange());
    Seconds(0.2f);
    EXPECT_FALSE(detector.EnemyInRange()) << "forgotten though in range";
    Frames(2);
    EXPECT_TRUE(In<SearchForResource>(gatherer));
    Seconds(2);
    EXPECT_FALSE(detector.EnemyInRange()) << "until the next contact";

    beast.GetTransform().SetPosition({10, 0, 0});
    Frames(3);
    beast.GetTransform().SetPosition({1, 0, 0});
    Frames(3);
    EXPECT_TRUE(detector.EnemyInRange());
}

TEST_F(GathererTest, FleeingDropsTheLoadAsAPileAndRunsFastAwayFromTheBeast) {
    MakeDropper();
    struct Case {
        int load;
        bool dropped;
    };
    for (const Case c : {Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(c.load);
        GatherableResource& source = MakePile({20, 0, 20}, 40);  // out of the way
        Gatherer& gatherer = MakeGatherer({0, 0, 0});
        gatherer.Target = &source;
        for (int i = 0; i < c.load; ++i) gatherer.TakeFromTarget();
        ASSERT_EQ(gatherer.Gathered(), c.load);
        Engine::SceneObject& beast = MakeBeast({10, 0, 0});
        const std::size_t pilesBefore = Piles().size();

        beast.GetTransform().SetPosition({1.5f, 0, 0});
        Frames(3);
        ASSERT_TRUE(In<Flee>(gatherer));
        EXPECT_EQ(gatherer.Gathered(), 0);
        const auto piles = Piles();
        ASSERT_EQ(piles.size(), pilesBefore + (c.dropped ? 1 : 0));
        if (c.dropped) {
            EXPECT_EQ(piles.back()->Available(), 5);
            EXPECT_LT(glm::distance(piles.back()->GetTransform().Position(), glm::vec3(0)), 0.3f);
            EXPECT_EQ(piles.back()->GetTransform().LocalScale(), glm::vec3(1)) << "a dropped pile is not resized";
        }
        auto& agent = *gatherer.GetSceneObject().GetComponent<Engine::NavMeshAgent>();
        EXPECT_EQ(agent.speed, Flee::FLEE_SPEED);
        Seconds(1);
        EXPECT_LT(gatherer.GetTransform().Position().x, -2) << "away from the beast";

        Engine::DestroyImmediate(beast);  // gone without leaving the trigger: the record empties
        Frames(2);
        EXPECT_TRUE(In<SearchForResource>(gatherer) || In<MoveToSelectedResource>(gatherer));
        EXPECT_EQ(agent.speed, 3.5f) << "the speed it had";
        Engine::DestroyImmediate(gatherer.GetSceneObject());
    }
}

TEST_F(GathererTest, AHalfHarvestedPileIsDrawnAtHalfSize) {
    GatherableResource& pile = MakePile({0, 0, 5});
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(pile.Take());
    EXPECT_EQ(pile.GetTransform().LocalScale(), glm::vec3(0.5f));
    pile.SetAvailable(1);
    EXPECT_EQ(pile.GetTransform().LocalScale(), glm::vec3(0.5f)) << "setting the units does not resize";
    EXPECT_TRUE(pile.Take());
    EXPECT_FALSE(pile.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(pile.Take());
}

TEST_F(GathererTest, WithoutADropperOrAStockPileItSaysSoOnceAndKeepsItsLoad) {
    GatherableResource& source = MakePile({0, 0, 0.5f}, 40);
    Gatherer& gatherer = MakeGatherer({0, 0, 0});
    gatherer.Target = &source;
    for (int i = 0; i < 20; ++i) gatherer.TakeFromTarget();
    Engine::LogCapture log;
    gatherer.DropAllResources();
    gatherer.DropAllResources();
    EXPECT_EQ(gatherer.Gathered(), 20);
    // Full at the pile (the harvest's first tick takes one more), it heads for the
    // stockpile the scene lacks and stays loaded.
    Frames(30);
    EXPECT_TRUE(In<ReturnToStockpile>(gatherer));
    const int load = gatherer.Gathered();
    EXPECT_GE(load, 20);
    Frames(60);
    EXPECT_EQ(gatherer.Gathered(), load);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Gatherer 'Gatherer' finds no WoodDropper in the scene; it keeps its load.",
                                "Gatherer 'Gatherer' finds no StockPile in the scene; it keeps its load."}));
}

TEST_F(GathererTest, SearchPicksAmongTheFiveNearestPilesThatAreNotEmpty) {
    std::vector<GatherableResource*> piles;
    for (int i = 0; i < 8; ++i) piles.push_back(&MakePile({2.0f + i, 0, 0}));
    piles[1]->SetAvailable(0);  // empty, though near
    Gatherer& gatherer = MakeGatherer({0, 0, 0});
    std::vector<int> picked(piles.size(), 0);
    for (int round = 0; round < 300; ++round) {
        gatherer.SearchState().Tick();
        const auto at = std::find(piles.begin(), piles.end(), gatherer.Target.Get());
        ASSERT_NE(at, piles.end());
        ++picked[at - piles.begin()];
    }
    EXPECT_EQ(picked[1], 0);
    for (int i : {0, 2, 3, 4, 5}) EXPECT_GT(picked[i], 20) << "pile " << i;
    for (int i : {6, 7}) EXPECT_EQ(picked[i], 0) << "pile " << i;
}

TEST_F(GathererTest, SearchFindsNothingWhenEveryPileIsEmpty) {
    MakePile({3, 0, 0}).SetAvailable(0);
    Gatherer& gatherer = MakeGatherer({0, 0, 0});
    Frames(10);
    EXPECT_TRUE(gatherer.Target.IsEmpty());
    EXPECT_TRUE(In<SearchForResource>(gatherer));
}

}  // namespace
}  // namespace VelkinTest
