/*
 * Turns the contact points Bullet keeps after a step into begin and end hooks for pairs of
 * colliders. Process gathers the touching pairs, sorts them by key and merges them with the sorted
 * list from the step before: a key only in the old list has ended, a key only in the new one has
 * begun. The events are complete and the pair list is already swapped before the first hook runs,
 * so a hook that removes a collider through TakePairsOf works on current data. Events hold
 * colliders by checked reference, because a hook may destroy them.
 */
#include "engine/physics/detail/ContactDispatch.h"

#include <algorithm>
#include <utility>

#include "engine/core/ComponentHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::PhysicsDetail {

namespace {

// Manifold points farther apart than this do not count as touching: Bullet keeps points
// a little beyond contact, and reporting those would make resting contacts flicker.
constexpr float kContactOffset = 0.01f;

// The collider a manifold point stands for: the object's own collider, or the compound
// child `childIndex` of a body.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
    ObjectTag* tag = TagOf(object);
    if (!tag || tag->empty) return nullptr;
    if (tag->collider) return tag->collider;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex >= 0 && childIndex < compound->getNumChildShapes())
            return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return nullptr;
}

// The same key whichever way round the two come: indices 7 and 3 give (3 << 32) | 7 in either
// order, the smaller index in the high half. TakePairsOf relies on each half being one index.
std::uint64_t PairKey(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.Id().index, y = b.Id().index;
    return x < y ? (x << 32) | y : (y << 32) | x;
}

}  // namespace

// The velocity the collider's body had before the step (zero for static geometry).
glm::vec3 ContactDispatch::VelocityOf(const Collider* collider) {
    if (!collider) return glm::vec3(0);
    if (Rigidbody* body = collider->AttachedRigidbody()) return body->state_->stepVelocity;
    return glm::vec3(0);
}

std::vector<ContactDispatch::Event> ContactDispatch::TakePairsOf(const Collider& collider, bool hooks) {
    std::vector<Event> ended;
    const std::uint64_t index = collider.Id().index;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if ((it->key >> 32) == index || (it->key & 0xffffffffu) == index) {
            // Only a pair whose begin hooks have started owes an end; others are dropped silently.
            if (it->begun && hooks)
                ended.push_back({it->a, it->b, it->key, it->trigger, false, {}, VelocityOf(it->a.Get()), VelocityOf(it->b.Get())});
            // Erasing keeps the rest in key order, which the binary searches in HasPair and
            // FindPair need.
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

bool ContactDispatch::HasPair(std::uint64_t key) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

// The pointer is into pairs_, so it holds only until that vector changes; Process looks the pair
// up afresh for each begin event.
ContactDispatch::Pair* ContactDispatch::FindPair(std::uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

// The hooks of every component on the receiver's object, and on its body's object when
// that is another one.
void ContactDispatch::Deliver(const Event& e, bool toA) {
    Collider* receiver = (toA ? e.a : e.b).Get();
    if (!receiver) return;
    const Ref<Collider>& otherRef = toA ? e.b : e.a;
    // A hook may step into another delivery (through the contacts it causes), so each
    // depth keeps its own list; kept across steps, they allocate nothing once grown.
    if (deliverDepth_ == deliverScratch_.size()) deliverScratch_.emplace_back();
    std::vector<Ref<Component>>& targets = deliverScratch_[deliverDepth_];
    targets.clear();
    // Lowers the depth again on every way out, including the early return in the loop below;
    // otherwise later deliveries would keep taking new lists.
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } nest(deliverDepth_);
    auto collect = [&targets](SceneObject& object) {
        for (const auto& c : object.Components()) targets.emplace_back(c.get());
    };
    // All targets are listed before the first hook runs, because a hook may add or remove
    // components while the loop below is under way.
    collect(receiver->GetSceneObject());
    if (Rigidbody* body = receiver->AttachedRigidbody(); body && &body->GetSceneObject() != &receiver->GetSceneObject())
        collect(body->GetSceneObject());
    std::vector<ContactPoint> points = e.points;
    if (!toA)
        for (ContactPoint& p : points) p.normal = -p.normal;
    // The relative velocity is the other side's minus the receiver's. With A moving at (2, 0, 0)
    // and B at rest, A is told (-2, 0, 0) and B (2, 0, 0).
    const Collision record(receiver, otherRef.Get(), std::move(points),
                           toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB);
    for (const Ref<Component>& ref : targets) {
        Component* component = ref.Get();
        // Checked for each target in turn, since an earlier hook may have destroyed or disabled
        // it.
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (e.trigger) {
            Collider* other = otherRef.Get();
            if (!other) return;
            if (e.begin) ComponentHooks::TriggerBegin(*component, *other);
            else ComponentHooks::TriggerEnd(*component, *other);
        } else {
            if (e.begin) ComponentHooks::CollisionBegin(*component, record);
            else ComponentHooks::CollisionEnd(*component, record);
        }
    }
}

void ContactDispatch::DeliverEnds(const std::vector<Event>& ended) {
    if (unloading_) return;
    for (const Event& e : ended) {
        Deliver(e, true);
        Deliver(e, false);
    }
}

void ContactDispatch::AddTouch(Collider* ca, Collider* cb, const btPersistentManifold* m, std::size_t first) {
    if (cb->Id().index < ca->Id().index) std::swap(ca, cb);
    const std::uint64_t key = PairKey(*ca, *cb);
    // Looks only at touches added for the same manifold, from `first` on. A pair that spans two
    // manifolds is listed twice here and folded into one in Process.
    for (std::size_t k = first; k < touchCount_; ++k)
        if (touches_[k].key == key) return;
    if (touchCount_ == touches_.size()) touches_.emplace_back();
    touches_[touchCount_++] = Touch{key, ca, cb, m};
}

void ContactDispatch::GatherTouches() {
    touchCount_ = 0;
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const std::size_t first = touchCount_;
        const ObjectTag* tagA = TagOf(m->getBody0());
        const ObjectTag* tagB = TagOf(m->getBody1());
        if (tagA && tagB && tagA->collider && tagB->collider) {
            // One collider on each side: one pair, if any point is close enough.
            for (int j = 0; j < points; ++j)
                if (m->getContactPoint(j).getDistance() <= kContactOffset) {
                    AddTouch(tagA->collider, tagB->collider, m, first);
                    break;
                }
            continue;
        }
        // At least one side has no single collider, so each point may belong to a different child
        // and is resolved by itself.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kContactOffset) continue;
            Collider* ca = ResolveCollider(m->getBody0(), pt.m_index0);
            Collider* cb = ResolveCollider(m->getBody1(), pt.m_index1);
            if (ca && cb && ca != cb) AddTouch(ca, cb, m, first);
        }
    }
    order_.clear();
    for (std::size_t i = 0; i < touchCount_; ++i) order_.push_back(static_cast<std::uint32_t>(i));
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t x, std::uint32_t y) { return touches_[x].key < touches_[y].key; });
}

// The points of a beginning pair, with normals pointing towards `a`.
std::vector<ContactPoint> ContactDispatch::PointsOf(const Touch& touch) {
    std::vector<ContactPoint> out;
    const btPersistentManifold* m = touch.manifold;
    for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > kContactOffset) continue;
        Collider* ca = ResolveCollider(m->getBody0(), pt.m_index0);
        Collider* cb = ResolveCollider(m->getBody1(), pt.m_index1);
        glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // points from body 1 towards body 0
        // Touch order follows collider indices, not Bullet's body order, so the normal is turned
        // when body 0 holds `b`. Points of other children in the same manifold are skipped.
        if (ca == touch.b && cb == touch.a) normal = -normal;
        else if (ca != touch.a || cb != touch.b) continue;
        const glm::vec3 point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
        out.push_back({point, normal, pt.getDistance()});
    }
    return out;
}

void ContactDispatch::Process() {
    GatherTouches();
    std::vector<Event> events;
    next_.clear();
    std::size_t p = 0, t = 0;
    auto began = [&](const Touch& touch) {
        const bool trigger = touch.a->IsTrigger() || touch.b->IsTrigger();
        next_.push_back({touch.key, touch.a, touch.b, trigger, false});
        // The points are copied out of the manifold here, before any hook can change the Bullet
        // world and its manifolds.
        events.push_back({touch.a, touch.b, touch.key, trigger, true, PointsOf(touch), VelocityOf(touch.a), VelocityOf(touch.b)});
    };
    // A merge of two sorted lists. With old keys 3 and 5 and new keys 5 and 9, 3 ends, 5 is
    // carried over and 9 begins.
    while (p < pairs_.size() || t < order_.size()) {
        const Touch* touch = t < order_.size() ? &touches_[order_[t]] : nullptr;
        if (touch && t + 1 < order_.size() && touches_[order_[t + 1]].key == touch->key) {
            ++t;  // the same pair in two manifolds: one touch
            continue;
        }
        if (p < pairs_.size() && (!touch || pairs_[p].key < touch->key)) {
            const Pair& gone = pairs_[p++];
            if (gone.begun)
                events.push_back({gone.a, gone.b, gone.key, gone.trigger, false, {}, VelocityOf(gone.a.Get()), VelocityOf(gone.b.Get())});
        } else if (touch && p < pairs_.size() && pairs_[p].key == touch->key) {
            // Carried over whole, so it keeps its `begun` flag and the trigger state it had when
            // it began.
            next_.push_back(pairs_[p++]);
            ++t;
        } else {
            began(*touch);
            ++t;
        }
    }
    pairs_.swap(next_);
    if (events.empty()) return;

    // Ends first, then begins, in pair order; a hook may remove colliders or pairs.
    for (const Event& e : events) {
        if (e.begin) continue;
        Deliver(e, true);
        Deliver(e, false);
    }
    for (const Event& e : events) {
        if (!e.begin) continue;
        Pair* pair = FindPair(e.key);
        if (!pair || !e.a || !e.b) continue;
        // Set before the hooks run, so that if one of them removes either collider, TakePairsOf
        // returns the end that is then owed.
        pair->begun = true;
        Deliver(e, true);
        // The first side's hooks may have ended the pair; the other side then gets no begin.
        if (HasPair(e.key)) Deliver(e, false);
    }
}

}  // namespace Engine::PhysicsDetail
