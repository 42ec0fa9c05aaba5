#pragma once

// Internal to the physics layer and to benchmarks that time Bullet beside it: the Bullet
// world a scene's physics steps. Game code never reaches Bullet; a benchmark reads it to
// copy the same bodies into a bare Bullet world of its own.

class btDiscreteDynamicsWorld;

namespace Engine {
class PhysicsWorld;
}  // namespace Engine

namespace Engine::PhysicsDetail {

const btDiscreteDynamicsWorld& BulletWorldOf(const PhysicsWorld& world);

}  // namespace Engine::PhysicsDetail
