// The same street built in Bullet directly, with Bullet's defaults: the yardstick for
// what the physics layer adds to a step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace {

// Builds a street of 300 static boxes, 60 crates and 10 chains of jointed capsules in a plain
// Bullet world, then times its steps awake and at rest. Add and Box create the pieces and keep
// ownership in vectors, because the world holds only raw pointers. The destructor therefore
// detaches joints and then bodies while they are still alive. One benchmark wakes the dynamic
// bodies before each step; the other lets them settle first.
struct BareStreet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above, so they must be constructed before it
    // and destroyed after it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btRigidBody*> dynamic;

    btRigidBody& Add(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a body static in Bullet; it keeps zero inertia and stays out of the dynamic
        // list.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        // Set before addRigidBody, which computes the bounding box from it; a static body's box is
        // not refreshed later, as forced updates are off.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addRigidBody(body.get());
        if (mass > 0) dynamic.push_back(body.get());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }
    btCollisionShape* Box(const btVector3& size) {
        // btBoxShape takes half extents: a size of 8 x 1 x 4 becomes 4 x 0.5 x 2.
        shapes.push_back(std::make_unique<btBoxShape>(size * 0.5f));
        return shapes.back().get();
    }

    BareStreet() {
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 100; ++i) Add(Box({8, 1, 4}), 0, {0, -0.5f, i * 4.0f});
        for (int i = 0; i < 100; ++i) Add(Box({6, 6, 6}), 0, {i % 2 ? 9.0f : -9.0f, 3, (i / 2) * 8.0f});
        for (int i = 0; i < 100; ++i) Add(Box({0.2f, 1, 0.2f}), 0, {i % 2 ? 4.5f : -4.5f, 0.5f, (i / 2) * 8.0f + 2});
        for (int i = 0; i < 60; ++i)
            Add(Box(btVector3(0.8f, 0.8f, 0.8f)), 1, {(i % 3 - 1) * 2.0f, 0.5f + (i % 2), (i / 3) * 20.0f + 1});
        for (int r = 0; r < 10; ++r) {
            btRigidBody* previous = nullptr;
            for (int b = 0; b < 10; ++b) {
                // The height excludes the round ends, so the full length is 0.15 + 2 * 0.1 = 0.35,
                // which is also the spacing between limbs.
                shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.1f, 0.15f));
                btRigidBody& body = Add(shapes.back().get(), 5, {0, 0.3f, r * 40.0f + 10 + b * 0.35f});
                if (previous) {
                    // Both frames meet halfway between the limbs: with centres at z = 10 and
                    // 10.35, at 10.175. The turn about y points the joint's twist axis, its local
                    // x, along the capsules.
                    btTransform a(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI), btVector3(0, 0, 0.175f));
                    btTransform c(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI), btVector3(0, 0, -0.175f));
                    auto joint = std::make_unique<btConeTwistConstraint>(*previous, body, a, c);
                    joint->setLimit(0.78f, 0.78f, 0.52f);
                    // True turns off collisions between the two linked limbs, whose ends touch at
                    // the joint.
                    world.addConstraint(joint.get(), true);
                    joints.push_back(std::move(joint));
                }
                previous = &body;
            }
        }
        // With 0 substeps Bullet advances by exactly the time given instead of dividing it into
        // its default fixed steps.
        for (int i = 0; i < 10; ++i) world.stepSimulation(0.02f, 0);
    }
    ~BareStreet() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

// Measured as BM_FixedStepAllAwake is: the same 50 steps from a freshly built street.
void BM_BareBulletStepAllAwake(benchmark::State& state) {
    constexpr int kSteps = 50;
    int manifolds = 0;
    double stepping = 0;  // seconds
    for (auto _ : state) {
        state.PauseTiming();
        auto street = std::make_unique<BareStreet>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) {
            // Forced activation also resets the sleep timer, so no body dozes off during the run.
            for (btRigidBody* body : street->dynamic) body->activate(true);
            street->world.stepSimulation(0.02f, 0);
        }
        stepping += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Read before the street is destroyed, along with its dispatcher.
        manifolds = street->dispatcher.getNumManifolds();
        street.reset();
        state.ResumeTiming();
    }
    state.counters["manifolds"] = manifolds;
    // Averaged over 20 * 50 = 1,000 steps: 0.5 s in total would give 500 us.
    state.counters["per_step_us"] = stepping / (static_cast<double>(state.iterations()) * kSteps) * 1e6;
}
BENCHMARK(BM_BareBulletStepAllAwake)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareBulletStepAtRest(benchmark::State& state) {
    BareStreet street;
    // Six simulated seconds without waking anything give resting bodies time to fall asleep before
    // timing starts.
    for (int i = 0; i < 300; ++i) street.world.stepSimulation(0.02f, 0);
    for (auto _ : state) street.world.stepSimulation(0.02f, 0);
}
BENCHMARK(BM_BareBulletStepAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
