// Particle emission and life in game time, stepped on the engine's clock.
#include "SceneTestSupport.h"

#include "engine/render/ParticleSystem.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

// Adds systems whose particles live 10 s unless told otherwise, longer than these tests run, so
// with that default the counts are not lowered by particles dying.
struct ParticleRig : SceneRig {
    ParticleSystem& Add(float rate, float lifetime = 10.0f) {
        auto& system = scene->CreateObject("Sparks").AddComponent<ParticleSystem>();
        system.rateOverTime = rate;
        system.startLifetime = lifetime;
        return system;
    }
};

TEST(ParticleSystemTest, EmitsByRateInGameTime) {
    ParticleRig rig;
    ParticleSystem& system = rig.Add(10.0f);
    EXPECT_TRUE(system.IsPlaying());  // playOnAwake
    rig.Step(60);
    // 60 steps are 1 s, so a rate of 10 gives about 10 particles; the tolerance allows for one
    // falling due right at the edge.
    EXPECT_NEAR(static_cast<double>(system.ParticleCount()), 10.0, 1.0);
    // Slow motion slows emission; a stopped clock stops it.
    rig.runtime.GetTime().SetTimeScale(0.5f);
    // At half speed the same 60 steps are 0.5 s of game time and add about 5.
    rig.Step(60);
    EXPECT_NEAR(static_cast<double>(system.ParticleCount()), 15.0, 1.0);
    rig.runtime.GetTime().SetTimeScale(0.0f);
    const std::size_t frozen = system.ParticleCount();
    rig.Step(60);
    EXPECT_EQ(system.ParticleCount(), frozen);
}

TEST(ParticleSystemTest, ParticlesMoveAndDieAtTheirLifetime) {
    ParticleRig rig;
    ParticleSystem& system = rig.Add(0.0f, 0.5f);
    system.spread = 0.0f;
    system.startSpeed = 2.0f;
    system.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +X
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 3u);
    rig.Step(15);  // 0.25 s
    ASSERT_EQ(system.ParticleCount(), 3u);
    // With no spread the particles go straight along forward: 2 units a second for 0.25 s makes
    // 0.5.
    EXPECT_NEAR(system.Particles()[0].position.x, 0.5f, 1e-3f);
    EXPECT_NEAR(system.Particles()[0].position.z, 0.0f, 1e-3f);
    EXPECT_EQ(system.ColorAt(0.5f), glm::vec4(1, 1, 1, 0.5f));
    // 31 steps in total are about 0.517 s, just past the lifetime of 0.5 s.
    rig.Step(16);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleRig rig;
    ParticleSystem& system = rig.Add(0.0f);
    system.duration = 1.0f;
    system.bursts = {{0.0f, 5}, {0.5f, 2}};
    system.Play();  // the burst at 0 goes out at once
    EXPECT_EQ(system.ParticleCount(), 5u);
    // Counted from Play, 35 steps end at 0.58 s, after the second burst; 65 end at 1.08 s, after
    // the next cycle's first, and 95 at 1.58 s, after its second. The count goes 5, 7, 12, 14.
    rig.Step(35);
    EXPECT_EQ(system.ParticleCount(), 7u);
    rig.Step(30);  // the next cycle starts
    EXPECT_EQ(system.ParticleCount(), 12u);
    rig.Step(30);
    EXPECT_EQ(system.ParticleCount(), 14u);
}

TEST(ParticleSystemTest, OneShotStopsAfterItsDurationAndStopEndsEmission) {
    ParticleRig rig;
    ParticleSystem& once = rig.Add(10.0f);
    once.looping = false;
    once.duration = 0.5f;
    // Emission ends halfway through this second, giving about 5 particles, which live on after the
    // system stops playing.
    rig.Step(60);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_NEAR(static_cast<double>(once.ParticleCount()), 5.0, 1.0);

    ParticleSystem& stream = rig.Add(10.0f);
    rig.Step(30);
    stream.Stop();
    EXPECT_FALSE(stream.IsPlaying());
    const std::size_t out = stream.ParticleCount();
    rig.Step(30);
    EXPECT_EQ(stream.ParticleCount(), out);  // they live on, no new ones
    stream.Stop(true);
    EXPECT_EQ(stream.ParticleCount(), 0u);
    // Emit also works on a stopped system, but stays within maxParticles.
    stream.maxParticles = 4;
    stream.Emit(10);
    EXPECT_EQ(stream.ParticleCount(), 4u);
}

TEST(ParticleSystemTest, NoPlayOnAwakeWaitsForPlay) {
    ParticleRig rig;
    SceneObject& object = rig.scene->CreateObject("Later");
    // Inactive while the component is added, so playOnAwake can be cleared before the object
    // wakes.
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    object.SetActive(true);
    rig.Step(30);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0u);
    system.Play();
    rig.Step(30);
    EXPECT_GT(system.ParticleCount(), 0u);
}

// An effect never draws from the game's shared generator: a seeded run plays the same
// with or without a burst of sparks. Each system's own sequence follows its seed, and its
// speeds spread down from startSpeed as speedVariation asks.
TEST(ParticleSystemTest, EmissionLeavesTheSharedGeneratorAloneAndFollowsItsOwnSeed) {
    const auto directions = [](int seed, float variation, float& nextShared) {
        ParticleRig rig;
        rig.runtime.GetRandom().Seed(7);
        ParticleSystem& system = rig.Add(0.0f);
        system.seed = seed;
        system.spread = 180.0f;
        system.startSpeed = 10.0f;
        system.speedVariation = variation;
        system.Emit(50);
        nextShared = rig.runtime.GetRandom().Value();
        std::vector<glm::vec3> out;
        for (const Particle& p : system.Particles()) out.push_back(p.velocity);
        return out;
    };
    float untouched = 0;
    {
        ParticleRig rig;
        rig.runtime.GetRandom().Seed(7);
        untouched = rig.runtime.GetRandom().Value();
    }
    float shared = 0;
    const auto a = directions(1, 0.0f, shared);
    EXPECT_EQ(shared, untouched) << "the shared sequence is where it was";
    EXPECT_EQ(directions(1, 0.0f, shared), a) << "the same seed, the same burst";
    EXPECT_NE(directions(2, 0.0f, shared), a) << "another seed, another burst";
    for (const glm::vec3& v : a) EXPECT_NEAR(glm::length(v), 10.0f, 1e-3f);
    float slowest = 10.0f, fastest = 0.0f;
    for (const glm::vec3& v : directions(1, 0.5f, shared)) {
        slowest = std::min(slowest, glm::length(v));
        fastest = std::max(fastest, glm::length(v));
    }
    EXPECT_GE(slowest, 5.0f - 1e-3f);
    EXPECT_LT(slowest, 6.0f);
    EXPECT_LE(fastest, 10.0f + 1e-3f);
    EXPECT_GT(fastest, 9.0f);
}

TEST(ParticleSystemTest, SizeChangesOverLifeAndAPaletteColoursParticlesInTurnKeepingTheFade) {
    ParticleRig rig;
    auto& system = rig.Add(0.0f);
    system.startSize = 0.2f;
    system.endSizeScale = 3.0f;
    EXPECT_FLOAT_EQ(system.SizeAt(0.0f), 0.2f);
    // The scale grows evenly from 1 to 3 over life, so at half life it is 2 and the size 0.4.
    EXPECT_FLOAT_EQ(system.SizeAt(0.5f), 0.4f);
    EXPECT_FLOAT_EQ(system.SizeAt(2.0f), 0.6f);  // past its life it stays at the end size

    system.startColor = Color{1, 1, 1, 1};
    system.endColor = Color{1, 1, 1, 0};
    EXPECT_EQ(system.ColorAt(0.5f, 7), glm::vec4(1, 1, 1, 0.5f));  // no palette: the fade alone
    system.palette = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    EXPECT_EQ(system.ColorAt(0.5f, 0), glm::vec4(1, 0, 0, 0.5f));
    // Index 3 wraps round the two palette entries to the second, 3 % 2 = 1; the alpha still comes
    // from the fade.
    EXPECT_EQ(system.ColorAt(0.5f, 3), glm::vec4(0, 0, 1, 0.5f));
}

}  // namespace
}  // namespace Engine::Testing
