/*
 * Finds the closest collider a ray meets, by walking Bullet's bounding-volume trees and testing
 * shapes at their leaves. CastRay fills a Query and walks both trees of the broadphase; a leaf
 * leads to TestObject, which filters by trigger and layer and passes the shapes to HitShape. Take
 * records a closer hit and shortens ray.best, the state these steps share, so boxes and shapes
 * beyond that hit are rejected from then on. The direction must have unit length, because
 * distances along the ray are compared directly with its length.
 */
#include "engine/physics/detail/RayQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Engine::PhysicsDetail {

namespace {

constexpr float kNoHit = std::numeric_limits<float>::infinity();

struct Ray {
    btVector3 origin, direction, inverse;
    float best;  // distance of the closest hit so far (or the ray's length)
};

// Entry distance of the ray into an axis-aligned box, or kNoHit. Branch-free slabs: a
// zero direction component has an infinite inverse, which puts the slab's range at
// (-inf, inf) when the origin lies inside it and empties it otherwise; the NaN of a
// boundary case drops out of the min/max.
inline float Enter(const Ray& ray, const btVector3& min, const btVector3& max) {
    // Starting from 0 and the closest hit so far rejects boxes behind the origin or beyond that
    // hit. An origin inside the box gives 0.
    float near = 0, far = ray.best;
    for (int i = 0; i < 3; ++i) {
        const float t0 = (min[i] - ray.origin[i]) * ray.inverse[i];
        const float t1 = (max[i] - ray.origin[i]) * ray.inverse[i];
        near = std::max(near, std::min(t0, t1));
        far = std::min(far, std::max(t0, t1));
    }
    return near <= far ? near : kNoHit;
}

struct Hit {
    float distance = kNoHit;
    btVector3 normal{0, 1, 0};
};

// A ray that starts inside a solid does not hit it.
Hit HitBox(const Ray& ray, const btBoxShape& box, const btTransform& placed) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = placed.getBasis();
    const btVector3 o = (ray.origin - placed.getOrigin()) * basis;  // into the box's frame
    const btVector3 d = ray.direction * basis;
    // Starting at minus infinity lets an origin inside the box, or a box behind the ray, show up
    // as a negative entry distance, which is refused below.
    float near = -kNoHit, far = kNoHit;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces never crosses them, so it misses unless the origin
        // lies between them. Skipping the axis also avoids dividing by zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return {};
            continue;
        }
        const float inv = 1 / d[i];
        float t0 = (-half[i] - o[i]) * inv, t1 = (half[i] - o[i]) * inv;
        // The sign of the face entered. From x = -5 along +x into a half size of 1, the range is 4
        // to 6 and the normal is -x; a ray going the other way takes the swap and gets +x.
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > near) {
            near = t0;
            axis = i;
            side = s;
        }
        far = std::min(far, t1);
        if (near > far) return {};
    }
    if (axis < 0 || near < 0 || near > ray.best) return {};
    btVector3 local(0, 0, 0);
    local[axis] = side;
    return {near, basis * local};
}

// Solves the quadratic for a unit direction, so its leading factor is 1. From (0, 0, -5) along +z
// to a sphere of radius 1 at the origin, b = -5, c = 24, disc = 1 and t = 4.
Hit HitSphere(const Ray& ray, float radius, const btVector3& centre) {
    const btVector3 m = ray.origin - centre;
    const float b = m.dot(ray.direction);
    const float c = m.length2() - radius * radius;
    if (c < 0) return {};  // inside
    if (b > 0) return {};
    const float disc = b * b - c;
    if (disc < 0) return {};
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > ray.best) return {};
    return {t, (ray.origin + ray.direction * t - centre).normalized()};
}

// Any other shape: Bullet's single-object ray test, cut at the closest hit so far.
Hit HitOther(const Ray& ray, const btCollisionObject& object, const btCollisionShape& shape, const btTransform& placed) {
    const btVector3 to = ray.origin + ray.direction * ray.best;
    btCollisionWorld::ClosestRayResultCallback callback(ray.origin, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ray.origin),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(&object),
                                    &shape, placed, callback);
    if (!callback.hasHit()) return {};
    // The fraction is of the shortened ray: 0.25 with ray.best at 10 is a distance of 2.5.
    return {callback.m_closestHitFraction * ray.best, callback.m_hitNormalWorld.normalized()};
}

Hit HitShape(const Ray& ray, const btCollisionObject& object, const btCollisionShape& shape, const btTransform& placed) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: return HitBox(ray, static_cast<const btBoxShape&>(shape), placed);
        case SPHERE_SHAPE_PROXYTYPE:
            return HitSphere(ray, static_cast<const btSphereShape&>(shape).getRadius(), placed.getOrigin());
        default: return HitOther(ray, object, shape, placed);
    }
}

struct Query {
    Ray ray;
    LayerMask mask;
    bool triggers;
    RayResult result;

    bool Wanted(const Collider* collider) const {
        return collider && mask.Contains(collider->GetSceneObject().Layer());
    }
    void Take(Collider* collider, const Hit& hit) {
        // On equal distances the first hit taken stays, and a hit exactly at the ray's full length
        // does not count.
        if (hit.distance >= ray.best) return;
        ray.best = hit.distance;
        result = {collider, hit.distance, hit.normal};
    }

    void TestObject(const btCollisionObject& object) {
        const ObjectTag* tag = static_cast<const ObjectTag*>(object.getUserPointer());
        if (!tag || tag->empty || (tag->trigger && !triggers)) return;
        const btCollisionShape& shape = *object.getCollisionShape();
        const btTransform& placed = object.getWorldTransform();
        if (tag->collider) {
            if (Wanted(tag->collider)) Take(tag->collider, HitShape(ray, object, shape, placed));
            return;
        }
        if (!shape.isCompound()) return;
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // Each child carries its own collider, whose object's layer decides, and its transform is
        // relative to the body.
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape& child = *compound.getChildShape(i);
            auto* collider = static_cast<Collider*>(child.getUserPointer());
            if (Wanted(collider)) Take(collider, HitShape(ray, object, child, placed * compound.getChildTransform(i)));
        }
    }

    void Walk(const btDbvtNode* root) {
        if (!root) return;
        struct Entry {
            const btDbvtNode* node;
            float enter;
        };
        // Deep trees spill into the heap; the usual walk stays on the stack.
        Entry fixed[64];
        int top = 0;
        std::vector<Entry> spill;
        auto push = [&](const btDbvtNode* node, float enter) {
            if (top < 64) fixed[top++] = {node, enter};
            else spill.push_back({node, enter});
        };
        const float rootEnter = Enter(ray, root->volume.Mins(), root->volume.Maxs());
        if (rootEnter == kNoHit) return;
        push(root, rootEnter);
        while (top > 0 || !spill.empty()) {
            Entry e;
            // Entries spill only while the fixed part is full, so those in the heap are the
            // newest; taking them first keeps the order last in, first out.
            if (!spill.empty()) {
                e = spill.back();
                spill.pop_back();
            } else {
                e = fixed[--top];
            }
            // A closer hit may have turned up since this node was pushed.
            if (e.enter > ray.best) continue;
            if (e.node->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(e.node->data);
                // Bullet pads the leaf boxes in the tree so that small moves need no update; the
                // proxy's own box is tighter.
                if (Enter(ray, proxy->m_aabbMin, proxy->m_aabbMax) != kNoHit)
                    TestObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
                continue;
            }
            const btDbvtNode* a = e.node->childs[0];
            const btDbvtNode* b = e.node->childs[1];
            float ta = Enter(ray, a->volume.Mins(), a->volume.Maxs());
            float tb = Enter(ray, b->volume.Mins(), b->volume.Maxs());
            if (tb < ta) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            // The farther child first, so the nearer one is taken next.
            if (tb != kNoHit) push(b, tb);
            if (ta != kNoHit) push(a, ta);
        }
    }
};

}  // namespace

RayResult CastRay(btDbvtBroadphase& broadphase, const btVector3& origin, const btVector3& direction, float length,
                  LayerMask mask, bool triggers) {
    Query query;
    btVector3 inverse(0, 0, 0);
    // Enter expects infinity for a zero component, and this gives it without a division by zero.
    for (int i = 0; i < 3; ++i) inverse[i] = direction[i] != 0 ? 1 / direction[i] : kNoHit;
    query.ray = {origin, direction, inverse, length};
    query.mask = mask;
    query.triggers = triggers;
    // Bullet keeps moving objects in one tree and settled ones in the other; ray.best carries the
    // closest hit of the first walk into the second.
    query.Walk(broadphase.m_sets[0].m_root);
    query.Walk(broadphase.m_sets[1].m_root);
    return query.result;
}

}  // namespace Engine::PhysicsDetail
