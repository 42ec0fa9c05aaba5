#pragma once

// Internal to engine_physics: which collider pairs touch, and the contact hooks that
// follow from it. The world owns one and hands it the dispatcher of its Bullet world.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {
class Component;
}

namespace Engine::PhysicsDetail {

// After each step it compares the pairs touching now with those that touched before and
// runs the end hooks, then the begin hooks, on every component of both objects (and of
// their bodies' objects), in the order of the pairs. Hooks may do anything, including
// removing colliders and stepping into another delivery, so nothing here is held across
// a hook but checked references.
class ContactDispatch {
public:
    // A begin or an end owed to both colliders of a pair.
    struct Event {
        Ref<Collider> a, b;
        std::uint64_t key;
        bool trigger;
        bool begin;
        std::vector<ContactPoint> points;
        glm::vec3 velocityA{0}, velocityB{0};
    };

    explicit ContactDispatch(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    // Reads Bullet's manifolds after a step and runs the hooks of what began and ended.
    void Process();
    // Ends the pairs `collider` is part of and returns the ends owed (none without
    // hooks). The caller runs them with DeliverEnds once it has taken the collider out of
    // Bullet, because they may do anything, including removing more.
    std::vector<Event> TakePairsOf(const Collider& collider, bool hooks);
    void DeliverEnds(const std::vector<Event>& ended);
    // No end hooks from here on: the scene is being unloaded.
    void BeginUnload() { unloading_ = true; }

    std::size_t PairCount() const { return pairs_.size(); }

private:
    // A pair touching in this step. Its contact points are read from the manifold only
    // when a begin hook needs them.
    struct Touch {
        std::uint64_t key = 0;
        Collider* a = nullptr;  // lower object index first
        Collider* b = nullptr;
        const btPersistentManifold* manifold = nullptr;
    };
    struct Pair {
        std::uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
        bool begun;  // its begin hooks have started: an end is owed
    };

    static glm::vec3 VelocityOf(const Collider* collider);
    static std::vector<ContactPoint> PointsOf(const Touch& touch);
    bool HasPair(std::uint64_t key) const;
    Pair* FindPair(std::uint64_t key);
    void Deliver(const Event& e, bool toA);
    void AddTouch(Collider* ca, Collider* cb, const btPersistentManifold* m, std::size_t first);
    void GatherTouches();

    btCollisionDispatcher& dispatcher_;
    std::vector<Pair> pairs_;  // sorted by key
    std::vector<Pair> next_;
    std::vector<Touch> touches_;
    std::size_t touchCount_ = 0;
    std::vector<std::uint32_t> order_;
    bool unloading_ = false;
    std::deque<std::vector<Ref<Component>>> deliverScratch_;  // per delivery depth; a deque keeps them in place
    std::size_t deliverDepth_ = 0;
};

}  // namespace Engine::PhysicsDetail
