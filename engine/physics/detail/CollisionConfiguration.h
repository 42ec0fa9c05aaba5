#pragma once

#include <memory>

class btDefaultCollisionConfiguration;

namespace Engine::PhysicsDetail {

// Bullet's collision configuration with pools sized for this game. Bullet's own defaults
// (4,096 contact manifolds and as many pair algorithms, zeroed and linked on creation)
// claim and fault in about 4 MB before the first step, a fifth of a cold start; the
// busiest street holds under a hundred manifolds at once. A pool that runs out falls back
// to the heap, so the sizes change only where memory comes from, never a result.
[[nodiscard]] std::unique_ptr<btDefaultCollisionConfiguration> MakeCollisionConfiguration();

}  // namespace Engine::PhysicsDetail
