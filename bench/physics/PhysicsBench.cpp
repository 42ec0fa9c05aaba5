// Cost of the physics layer on a street-sized scene: 300 static boxes, 60 dynamic bodies
// and 10 ragdolls of 10 jointed bodies. One fixed step of the world (transforms in,
// Bullet's step, transforms out, contact bookkeeping) and a batch of 1,000 ray casts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace {

using namespace Engine;

struct Street {
    Runtime runtime;
    PhysicsService& physics = runtime.AddService<PhysicsService>();
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Street");
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> crates;
    std::vector<SceneObject*> residents;

    // Alive residents are animated: their limb bodies kinematic, limb colliders off and
    // one capsule on the root, as the game keeps its characters until they are knocked out.
    explicit Street(bool residentsAlive = false) {
        int statics = 0;
        auto box = [&](glm::vec3 position, glm::vec3 size) {
            SceneObject& o = scene.CreateObject("Static");
            o.GetTransform().SetPosition(position);
            o.AddComponent<BoxCollider>().SetSize(size);
            ++statics;
        };
        // 100 road tiles, 100 houses on both sides, 100 fence posts.
        for (int i = 0; i < 100; ++i) box({0, -0.5f, i * 4.0f}, {8, 1, 4});
        for (int i = 0; i < 100; ++i) box({i % 2 ? 9.0f : -9.0f, 3, (i / 2) * 8.0f}, {6, 6, 6});
        for (int i = 0; i < 100; ++i) box({i % 2 ? 4.5f : -4.5f, 0.5f, (i / 2) * 8.0f + 2}, {0.2f, 1, 0.2f});

        // 60 crates resting and tumbling along the road.
        for (int i = 0; i < 60; ++i) {
            SceneObject& o = scene.CreateObject("Crate");
            o.GetTransform().SetPosition({(i % 3 - 1) * 2.0f, 0.5f + (i % 2), (i / 3) * 20.0f + 1});
            o.AddComponent<BoxCollider>().SetSize(glm::vec3(0.8f));
            bodies.push_back(&o.AddComponent<Rigidbody>());
            crates.push_back(bodies.back());
        }

        // 10 knocked-out residents: chains of 10 capsules joined by cone-twist joints.
        for (int r = 0; r < 10; ++r) {
            SceneObject& root = scene.CreateObject("Resident");
            root.GetTransform().SetPosition({0, 0.3f, r * 40.0f + 10});
            residents.push_back(&root);
            if (residentsAlive) {
                auto& main = root.AddComponent<CapsuleCollider>();
                main.SetCenter({0, 0.7f, 1.5f});
            }
            Rigidbody* previous = nullptr;
            for (int b = 0; b < 10; ++b) {
                SceneObject& limb = scene.CreateObject("Limb", &root.GetTransform());
                limb.GetTransform().SetLocalPosition({0, 0, b * 0.35f});
                auto& capsule = limb.AddComponent<CapsuleCollider>();
                capsule.SetRadius(0.1f);
                capsule.SetHeight(0.35f);
                capsule.SetDirection(2);
                Rigidbody& body = limb.AddComponent<Rigidbody>();
                body.SetMass(5);
                if (previous) {
                    auto& joint = limb.AddComponent<ConeTwistJoint>();
                    joint.connectedBody = previous;
                    joint.anchor = {0, 0, -0.175f};
                    joint.axis = {0, 0, 1};
                }
                if (residentsAlive) {
                    body.SetKinematic(true);
                    capsule.SetEnabled(false);
                }
                bodies.push_back(&body);
                previous = &body;
            }
        }
        if (statics != 300 || bodies.size() != 160) std::abort();
        // Let joints connect and the first bounces settle.
        for (int i = 0; i < 10; ++i) World().Step(0.02f);
    }

    PhysicsWorld& World() { return scene.Extension<PhysicsWorld>(); }
};

// Every body kept awake: the most a step costs in this scene. Each repetition builds the
// street afresh and measures the same 50 steps from the same state, so the figure (per
// step) and the contact count do not depend on how many iterations the library chose.
constexpr int kAwakeSteps = 50;

void BM_FixedStepAllAwake(benchmark::State& state) {
    std::size_t contacts = 0;
    double stepping = 0;  // seconds
    for (auto _ : state) {
        state.PauseTiming();
        auto street = std::make_unique<Street>();
        PhysicsWorld& world = street->World();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kAwakeSteps; ++i) {
            for (Rigidbody* body : street->bodies) body->WakeUp();
            world.Step(0.02f);
        }
        stepping += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        contacts = static_cast<std::size_t>(world.ContactCount());
        street.reset();
        state.ResumeTiming();
    }
    state.counters["contacts"] = static_cast<double>(contacts);
    state.counters["per_step_us"] = stepping / (static_cast<double>(state.iterations()) * kAwakeSteps) * 1e6;
}
BENCHMARK(BM_FixedStepAllAwake)->Unit(benchmark::kMillisecond)->Iterations(20);

// In play: residents alive and walking (their kinematic limbs follow the animation),
// every crate kept awake.
void BM_FixedStepInPlay(benchmark::State& state) {
    Street street(true);
    PhysicsWorld& world = street.World();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (SceneObject* resident : street.residents) resident->GetTransform().Translate({0, 0, 0.02f * std::sin(t)});
        for (Rigidbody* crate : street.crates) crate->WakeUp();
        world.Step(0.02f);
    }
}
BENCHMARK(BM_FixedStepInPlay)->Unit(benchmark::kMicrosecond);

// The bodies left alone, as in play: what has come to rest falls asleep.
void BM_FixedStepAtRest(benchmark::State& state) {
    Street street;
    PhysicsWorld& world = street.World();
    for (int i = 0; i < 300; ++i) world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_FixedStepAtRest)->Unit(benchmark::kMicrosecond);

// The first two seconds of a freshly built street: everything falls, lands, tumbles and
// settles (the busiest stretch of play). Reported per step.
void BM_FixedStepFirstTwoSeconds(benchmark::State& state) {
    double stepping = 0;  // seconds
    for (auto _ : state) {
        state.PauseTiming();
        auto street = std::make_unique<Street>();
        PhysicsWorld& world = street->World();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) world.Step(0.02f);
        stepping += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        street.reset();
        state.ResumeTiming();
    }
    state.counters["per_step_us"] = stepping / (static_cast<double>(state.iterations()) * 100) * 1e6;
}
BENCHMARK(BM_FixedStepFirstTwoSeconds)->Unit(benchmark::kMillisecond)->Iterations(20);

// A whole engine frame with one fixed step, for comparison with the bare world step.
void BM_RuntimeFrameWithPhysics(benchmark::State& state) {
    Street street;
    for (auto _ : state) {
        for (Rigidbody* body : street.bodies) body->WakeUp();
        street.runtime.Step(0.02f);
    }
}
BENCHMARK(BM_RuntimeFrameWithPhysics)->Unit(benchmark::kMicrosecond);

// 1,000 rays from above the street and from its sides, 30 units long.
void BM_ThousandRaycasts(benchmark::State& state) {
    Street street;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0, 400), across(-8, 8), unit(-1, 1);
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 origin(across(random), 2 + unit(random), along(random));
        glm::vec3 direction(unit(random), -0.5f + unit(random) * 0.5f, unit(random));
        rays.push_back({origin, direction});
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& ray : rays) hits += street.physics.Raycast(ray.origin, ray.direction, 30).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ThousandRaycasts)->Unit(benchmark::kMicrosecond);

}  // namespace
