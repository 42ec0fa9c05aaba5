/*
 * Walks agents over a small ground, frame by frame, and measures where they end up, how much way
 * they report as left and how close they come to each other. The colliders have to be in place
 * before the first agent: an agent is on the mesh as soon as it is added, and the mesh does not
 * follow later changes by itself. A destination is planned while the frames run, so the tests step
 * at least once before they read the remaining distance or the adjusted destination.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "tests/engine/nav/NavFixture.h"

namespace NavTest {
namespace {

using AgentTest = NavFixture;

// Distance on the ground plane. Height is left out, so a small difference between the mesh and the
// ground does not count.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

TEST_F(AgentTest, WalksItsObjectAroundAWallToTheDestination) {
    Ground();
    // Covers x from -6 to 6 on a ground that reaches from -10 to 10, so there is a way round at
    // both ends.
    Wall(6);
    Engine::NavMeshAgent& agent = Agent("Walker", {0, 0, -5});
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    Frames(1);
    const float first = agent.RemainingDistance();
    // Even a line that touches the wall's end is 2 * sqrt(6 * 6 + 5 * 5), about 15.6, long.
    EXPECT_GT(first, 15);  // along the path round the wall, not the straight 10
    float last = first;
    bool crossedNearWall = false;
    // At most 12 seconds of game time. An agent that gets stuck leaves the loop too and then fails
    // the distance checks below.
    for (int i = 0; i < 60 * 12 && agent.RemainingDistance() > 0.05f; ++i) {
        Frames(1);
        const glm::vec3 p = agent.GetTransform().Position();
        // The wall is 1 thick, so it fills z from -0.5 to 0.5; being within 0.6 at |x| below 6
        // means walking through it.
        if (std::abs(p.z) < 0.6f && std::abs(p.x) < 6) crossedNearWall = true;
        EXPECT_LE(agent.RemainingDistance(), last + 0.05f);
        last = agent.RemainingDistance();
    }
    EXPECT_FALSE(crossedNearWall);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {0, 0, 5}), 0.2f);
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
    EXPECT_LE(glm::length(agent.Velocity()), agent.speed + 0.01f);
}

TEST_F(AgentTest, TurnsTowardsWhereItWalks) {
    Ground();
    Engine::NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
    // Fast enough for the turn to be over within the 30 frames, so that the check is about the
    // direction alone.
    agent.angularSpeed = 3600;
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    Frames(30);
    // Forward has length 1, so its x is the cosine of the angle to the x axis; 0.95 allows about
    // 18 degrees.
    EXPECT_GT(agent.GetTransform().Forward().x, 0.95f);
}

TEST_F(AgentTest, UnreachableDestinationEndsAtTheNearestReachablePointWithConsistentDistance) {
    Ground();
    // Reaches from edge to edge of the ground, so the far side is cut off. SetDestination still
    // accepts the point.
    Wall(10);
    Engine::NavMeshAgent& agent = Agent("Walker", {0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    Frames(1);
    EXPECT_LT(agent.Destination().z, -0.5f);  // once planned: the wall's near side, not the far one
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        // The distance must refer to the adjusted destination, not to the point asked for. Nothing
        // stands in between on this side, so the path is as long as the straight line.
        EXPECT_NEAR(agent.RemainingDistance(), Flat(agent.GetTransform().Position(), agent.Destination()), 0.1f);
    }
    const glm::vec3 p = agent.GetTransform().Position();
    EXPECT_LT(p.z, -0.5f);
    // It keeps its radius from the mesh's edge, which is the reachable point itself.
    EXPECT_GT(p.z, -2.1f);
    EXPECT_LT(agent.RemainingDistance(), agent.radius + 0.1f);
}

TEST_F(AgentTest, OffTheMeshOrWithoutOneItSaysSoOnceAndStaysPut) {
    struct Case {
        bool ground;
        glm::vec3 at;
        std::string line;
    };
    const Case cases[] = {
        {true, {50, 0, 50}, "NavMeshAgent on 'Lost' is not close enough to the navigation mesh; it stays where it is."},
        {false, {0, 0, 0}, "NavMeshAgent on 'Lost' is in a scene without a navigation mesh; it stays where it is."},
    };
    for (const Case& c : cases) {
        Engine::Scene& fresh = runtime.Scenes().ReplaceWithEmpty("Fresh");
        // Only its presence matters: the box ends 10 from the centre, while the lost agent stands
        // at 50.
        if (c.ground) fresh.CreateObject("Ground").AddComponent<Engine::BoxCollider>().SetSize({20, 1, 20});
        // Must exist before the agent is added, or a line logged while it joins would be missed.
        Engine::LogCapture log;
        Engine::SceneObject& lost = fresh.CreateObject("Lost");
        lost.GetTransform().SetPosition(c.at);
        auto& agent = lost.AddComponent<Engine::NavMeshAgent>();
        EXPECT_FALSE(agent.IsOnNavMesh());
        EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
        agent.SetEnabled(false);
        agent.SetEnabled(true);  // rejoining does not repeat the line
        Frames(10);
        EXPECT_EQ(agent.GetTransform().Position(), c.at);
        EXPECT_EQ(agent.RemainingDistance(), 0);
        // An ASSERT, because the next line reads the first entry and needs one to be there.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], c.line);
    }
}

TEST_F(AgentTest, TwoAgentsWalkingAtEachOtherDoNotOverlap) {
    Ground();
    Engine::NavMeshAgent& a = Agent("A", {-5, 0, 0});
    // The small offset in z keeps the two from meeting exactly head-on.
    Engine::NavMeshAgent& b = Agent("B", {5, 0, 0.05f});
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-5, 0, 0}));
    // Larger than any distance on the ground, whose diagonal is about 28, so the first frame
    // replaces it.
    float closest = 100;
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        closest = std::min(closest, Flat(a.GetTransform().Position(), b.GetTransform().Position()));
    }
    EXPECT_GT(closest, a.radius + b.radius - 0.15f);
    EXPECT_LT(Flat(a.GetTransform().Position(), {5, 0, 0}), 0.5f);
    EXPECT_LT(Flat(b.GetTransform().Position(), {-5, 0, 0}), 0.5f);
}

TEST_F(AgentTest, DisabledStoppedOrFrozenItDoesNotMove) {
    Ground();
    Engine::NavMeshAgent& agent = Agent("Walker", {0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    Frames(30);
    // Stopping brakes at the agent's acceleration; a frozen or disabled one halts at once.
    auto held = [&](auto&& hold, auto&& release, float drift = 0.01f) {
        // The agent may move by less than the drift while held for half a second. After the
        // release it must get more than 0.5 away from the same spot without a new SetDestination,
        // which shows that its path outlived the hold.
        const glm::vec3 before = agent.GetTransform().Position();
        hold();
        Frames(30);
        EXPECT_LT(Flat(agent.GetTransform().Position(), before), drift);
        release();
        Frames(30);
        EXPECT_GT(Flat(agent.GetTransform().Position(), before), 0.5f);
    };
    held([&] { runtime.GetTime().SetTimeScale(0); }, [&] { runtime.GetTime().SetTimeScale(1); });
    // The way needed to stop from full speed at constant braking, v * v / (2 * a): a speed of 4
    // and an acceleration of 8, for instance, would give 1.
    const float braking = agent.speed * agent.speed / (2 * agent.acceleration);
    held([&] { agent.isStopped = true; }, [&] { agent.isStopped = false; }, braking + 0.1f);
    // Re-enabled it joins where it stands, without the path it had.
    const glm::vec3 before = agent.GetTransform().Position();
    agent.SetEnabled(false);
    Frames(10);
    agent.SetEnabled(true);
    Frames(30);
    EXPECT_LT(Flat(agent.GetTransform().Position(), before), 0.01f);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);
    // Disabling dropped the path, so the agent needs its destination again before it walks on.
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    Frames(60 * 4);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {0, 0, 5}), 0.1f);
}

TEST_F(AgentTest, ACrowdBeyondItsCapacityGrowsAndKeepsEveryAgentsWay) {
    Ground();
    Engine::NavMeshConfig config;
    // Ten agents join a crowd set up for four, so it has to grow while the earlier ones already
    // have destinations.
    config.maxAgents = 4;
    // Built before the first agent is added, so that the agents join the mesh with this capacity.
    scene.Extension<Engine::NavMesh>().Build(config);
    std::vector<Engine::NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        // Gives the names A0 to A9; adding i to '0' yields a digit only up to 9.
        const char name[] = {'A', static_cast<char>('0' + i), '\0'};
        // Lanes 1.6 apart, from x = -8 to 6.4, each leading straight across from z = -6 to 6.
        agents.push_back(&Agent(name, {-8.0f + i * 1.6f, 0, -6}));
        ASSERT_TRUE(agents.back()->IsOnNavMesh());
        ASSERT_TRUE(agents.back()->SetDestination({-8.0f + i * 1.6f, 0, 6}));
    }
    Frames(60 * 6);
    for (Engine::NavMeshAgent* agent : agents) EXPECT_GT(agent->GetTransform().Position().z, 5) << agent->GetSceneObject().Name();
}

TEST_F(AgentTest, ADestroyedAgentLeavesTheCrowd) {
    Ground();
    Engine::NavMeshAgent& a = Agent("A", {0, 0, 0});
    Agent("B", {2, 0, 0});
    // FindExtension gives a pointer to a mesh that must already exist; adding the agents has seen
    // to that.
    Engine::NavMesh& mesh = *scene.FindExtension<Engine::NavMesh>();
    EXPECT_EQ(mesh.AgentCount(), 2);
    // The reference a must not be used after this, since its object goes away.
    Engine::Destroy(a.GetSceneObject());
    Frames(2);
    EXPECT_EQ(mesh.AgentCount(), 1);
}

}  // namespace
}  // namespace NavTest
