#pragma once

// Internal to engine_physics: the closest-hit ray query. Bullet's own ray test visits
// every object whose bounds the whole ray crosses and casts against each with an
// iterative solver; this one walks the broadphase trees nearest first, stops at the
// closest hit so far, and intersects boxes and spheres exactly.

#include "engine/physics/Layers.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine::PhysicsDetail {

struct RayResult {
    Collider* collider = nullptr;
    float distance = 0;
    btVector3 normal{0, 1, 0};
};

// `direction` is a unit vector; hits farther than `length` are not reported.
RayResult CastRay(btDbvtBroadphase& broadphase, const btVector3& origin, const btVector3& direction, float length,
                  LayerMask mask, bool triggers);

}  // namespace Engine::PhysicsDetail
