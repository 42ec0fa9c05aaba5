#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletBridge.h"
#include "engine/physics/detail/BulletWorldAccess.h"
#include "engine/physics/detail/CollisionConfiguration.h"
#include "engine/physics/detail/ContactDispatch.h"
#include "engine/physics/detail/RayQuery.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Rays longer than this lose precision; "unlimited" rays are cut here.
constexpr float kLongestRay = 100000.0f;

Pose TransformPose(const Transform& t) { return {t.Position(), t.Rotation()}; }

// Counts the ancestors, 0 for a root; SortBodies orders the bodies by it.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// A rotation taking +X to `axis` (a unit vector).
glm::quat FromXAxis(const glm::vec3& axis) {
    const glm::vec3 x(1, 0, 0);
    const float d = glm::dot(x, axis);
    // Opposite to +X the cross product vanishes and 1 + d is zero, so the formula below would
    // normalize a zero quaternion. A half turn about Y does the job instead.
    if (d < -0.999999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    const glm::vec3 c = glm::cross(x, axis);
    // For axis (0, 1, 0), d is 0 and c is (0, 0, 1); the quaternion (1, 0, 0, 1) normalizes to a
    // quarter turn about Z, which takes X to Y.
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

// A layer's group is its single bit, so layer 5 gives 32. A layer outside 0 to 31 gives 0, which
// passes no mask.
int Group(int layer) { return static_cast<int>(LayerMask::Of(layer).bits); }

// Collects the colliders that touch a probe shape, each one once.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& probe, LayerMask mask, bool triggers)
        : probe(probe), mask(mask), triggers(triggers) {}

    // Takes the place of Bullet's group and mask test. The layer mask cannot be decided here: a
    // body's proxy carries the layer of the body's object, while its colliders may lie on other
    // layers, so addSingleResult checks each collider.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return tag && !tag->empty && (triggers || !tag->trigger);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but still apart; a positive distance is a gap.
        if (point.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == &probe ? w1 : w0;
        const ObjectTag* tag = TagOf(other->getCollisionObject());
        if (!tag) return 0;
        // A body with a compound shape has no single collider in its tag. The child shape that was
        // touched then names its collider through the pointer set in BuildShape.
        Collider* collider = tag->collider ? tag->collider : static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!collider || !mask.Contains(collider->GetSceneObject().Layer())) return 0;
        // One collider can yield several contact points, hence the search.
        if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
        return 0;
    }

    const btCollisionObject& probe;
    LayerMask mask;
    bool triggers;
    std::vector<Collider*> found;
};

// Finds the nearest solid obstacle for a moving character, leaving out its own object, triggers
// and bodies without colliders. Layers are compared by the proxy's group, so the parts of a body
// count under the body's layer. The two ends must differ, or there is no direction to normalize.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, std::uint32_t layers)
        : ClosestConvexResultCallback(from, to), self(self), layers(layers), direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        const ObjectTag* tag = TagOf(object);
        if (!tag || tag->empty || tag->trigger) return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // The normal may arrive in the space of the object that was hit, and has to be turned into
        // world space before it is compared with the direction.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Already touching and moving away (the skin gap): not in the way.
        if (normal.dot(direction) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const btCollisionObject* self;
    std::uint32_t layers;
    btVector3 direction;
};

}  // namespace

// ---------------------------------------------------------------- state

struct PhysicsWorld::Impl {
    // Pairs worth a narrow-phase test: the layers collide, the two are not parts of one body,
    // and something on one side moves. A member type, not a file-local one: g++ warns about
    // a field of a file-local type once this file is compiled in a batch with others.
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // Each group is one layer bit and each mask that layer's row of the collision matrix;
            // both sides must accept the other.
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const ObjectTag* a = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            const ObjectTag* b = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            if (!a || !b) return true;
            // An empty body carries only the placeholder sphere, which must not touch anything.
            if (a->empty || b->empty) return false;
            // A trigger riding on a body has its own object but shares the body in its tag.
            // Without this line it would meet the colliders of the body it rides on.
            if (a->body && a->body == b->body) return false;
            // For a trigger it is enough that one side is kinematic or dynamic. A solid pair needs
            // a dynamic side, since contacts push neither static nor kinematic objects.
            if (a->trigger || b->trigger) return a->role != Role::Static || b->role != Role::Static;
            return a->role == Role::Dynamic || b->role == Role::Dynamic;
        }
    };

    Impl(PhysicsWorld& self, Scene& scene, PhysicsService* service)
        : self(self),
          scene(scene),
          ownConfig(service ? nullptr : PhysicsDetail::MakeCollisionConfiguration()),
          config(service ? &service->SharedCollisionConfiguration() : ownConfig.get()),
          dispatcher(config),
          world(&dispatcher, &broadphase, &solver, config) {
        static const LayerTable builtIn;
        layers = service ? &service->Layers() : &builtIn;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static geometry sleeps and is updated by hand when it moves, so a step costs
        // nothing per static collider.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(gravity));
        placeholder.setUserPointer(nullptr);
    }

    // ---- helpers
    int Mask(int layer) const { return static_cast<int>(layers->CollisionBits(layer)); }

    // Takes the nearest Rigidbody, starting at the collider's own object and going up. One that is
    // not held by this world is passed over, and the search goes on to its ancestors.
    Rigidbody* FindBody(const Collider& collider) const {
        for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
            if (Rigidbody* body = t->GetSceneObject().GetComponent<Rigidbody>(); body && body->state_->world == &self)
                return body;
        return nullptr;
    }

    static Pose ShapePose(const Collider& c) { return {c.ShapePosition(), c.ShapeRotation()}; }

    // Leaves s.shape null when the collider has nothing to build, which AddCollider checks. The
    // world scale of the moment goes into the shape.
    void BuildShape(Collider& c) {
        ColliderState& s = *c.state_;
        ShapeFactory factory(c);
        c.BuildShape(factory, c.GetTransform().LossyScale());
        s.shape = std::move(factory.shape);
        s.mesh = std::move(factory.mesh);
        if (s.shape) s.shape->setUserPointer(&c);
    }

    // ---- colliders with their own object
    void CreateOwnObject(Collider& c, Rigidbody* ride) {
        // Serves colliders that are not part of a body's shape: static geometry, characters, and
        // triggers, with `ride` as the body a trigger moves along with. Characters and riding
        // triggers are kinematic, because they follow their transforms and not the solver. Bullet
        // keeps bare pointers to the shape, the object and the tag, so these must live until
        // DestroyOwnObject.
        ColliderState& s = *c.state_;
        const bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
        s.tag = ObjectTag{&c, ride, (character || ride) ? Role::Kinematic : Role::Static, c.isTrigger_ && !character, false};
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        int flags = s.tag.role == Role::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        // Contacts are still found for a trigger, but push nothing apart.
        if (s.tag.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        s.object->setUserPointer(&s.tag);
        s.lastPose = TransformPose(c.GetTransform());
        // All ones stands for "not looked at yet", so that the next SyncIn compares the poses.
        s.seenVersion = ~0ull;
        const Pose shape = ShapePose(c);
        if (Finite(shape.position) && Finite(shape.rotation)) s.object->setWorldTransform(ToBt(shape.position, shape.rotation));
        s.lastLayer = c.GetSceneObject().Layer();
        world.addCollisionObject(s.object.get(), Group(s.lastLayer), Mask(s.lastLayer));
        ++addedSinceOptimize;
        // Moving things stay awake so they meet static triggers; static geometry sleeps.
        s.object->forceActivationState(s.tag.role == Role::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        owned.push_back(&c);
    }

    void DestroyOwnObject(Collider& c) {
        ColliderState& s = *c.state_;
        if (!s.object) return;
        // The object leaves the world before it is freed, as Bullet holds a bare pointer to it.
        world.removeCollisionObject(s.object.get());
        s.object.reset();
        std::erase(owned, &c);
    }

    // ---- bodies
    void RemoveFromWorld(Rigidbody& rb) {
        btRigidBody& b = *rb.state_->body;
        // Without a broadphase handle the body is not in the world, and the call does nothing.
        if (b.getBroadphaseHandle()) world.removeRigidBody(&b);
    }

    void AddToWorld(Rigidbody& rb) {
        BodyState& s = *rb.state_;
        s.lastLayer = rb.GetSceneObject().Layer();
        world.addRigidBody(s.body.get(), Group(s.lastLayer), Mask(s.lastLayer));
        // Has to follow addRigidBody, which may give the body the world's gravity by itself.
        ApplyGravity(rb);
    }

    void ApplyGravity(Rigidbody& rb) {
        btRigidBody& b = *rb.state_->body;
        int flags = b.getFlags();
        // The flag keeps Bullet from handing the world's gravity to a body that wants none, both
        // when the body is added and when gravity changes.
        if (rb.useGravity_) flags &= ~BT_DISABLE_WORLD_GRAVITY; else flags |= BT_DISABLE_WORLD_GRAVITY;
        b.setFlags(flags);
        b.setGravity(rb.useGravity_ && !rb.isKinematic_ ? ToBt(gravity) : btVector3(0, 0, 0));
    }

    // Mass, kinematic state, damping and rotation lock, from the component's fields.
    void ApplyBodySettings(Rigidbody& rb) {
        BodyState& s = *rb.state_;
        btRigidBody& b = *s.body;
        s.tag.role = rb.isKinematic_ ? Role::Kinematic : Role::Dynamic;
        // Mass 0 makes forces and contacts leave the body alone. Its velocities are cleared so
        // that nothing is left from a time as a dynamic body.
        if (rb.isKinematic_) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setMassProps(0, btVector3(0, 0, 0));
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            // Inertia is taken from the current shape, so the shape must be set before. A body
            // without colliders gets that of the placeholder: for mass 2, 0.4 * 2 * 0.05 * 0.05 =
            // 0.002.
            b.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
            b.setMassProps(rb.mass_, inertia);
            // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, the state set
            // for a kinematic body.
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0);
        }
        b.setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
        // Bullet multiplies a velocity by (1 - damping) to the power of the seconds, so this gives
        // a decay of exp(-drag * seconds). Drag 1 becomes a damping of about 0.632, and a step of
        // 0.02 s leaves about 98% of the speed. Negative drag counts as 0.
        b.setDamping(1 - std::exp(-std::max(rb.drag_, 0.0f)), 1 - std::exp(-std::max(rb.angularDrag_, 0.0f)));
        b.updateInertiaTensor();
    }

    // The body's shape from its colliders: none (it meets nothing), one in place, or a compound.
    void RebuildBodyShape(Rigidbody& rb) {
        BodyState& s = *rb.state_;
        btRigidBody& b = *s.body;
        const bool inWorld = b.getBroadphaseHandle() != nullptr;
        // The body is out of the world while its shape and tag change, so that its bounds and
        // pairs are made anew on return; the pair filter reads tag.empty.
        if (inWorld) RemoveFromWorld(rb);
        const Pose bodyPose = TransformPose(rb.GetTransform());
        const btTransform inverse = ToBt(bodyPose.position, bodyPose.rotation).inverse();
        s.tag.collider = nullptr;
        s.tag.empty = s.colliders.empty();
        btCollisionShape* shape = &placeholder;
        std::unique_ptr<btCompoundShape> compound;
        if (s.colliders.size() == 1) {
            Collider& only = *s.colliders.front();
            const Pose pose = ShapePose(only);
            const btTransform local = inverse * ToBt(pose.position, pose.rotation);
            // In place means within 0.00001 units of the body's origin and turned by less than
            // about 0.16 degrees. The collider's shape then serves directly, without the cost of a
            // compound. W may be near -1 for the same rotation, hence the absolute value.
            if (local.getOrigin().length2() < 1e-10f && std::abs(local.getRotation().getW()) > 0.999999f) {
                shape = only.state_->shape.get();
                s.tag.collider = &only;
            }
        }
        if (!s.colliders.empty() && !s.tag.collider) {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.colliders.size()));
            for (Collider* c : s.colliders) {
                const Pose pose = ShapePose(*c);
                // Children are placed relative to the object's pose, which is also the pose of the
                // Bullet body. The centre of mass therefore lies at the object's origin, however
                // the colliders are spread.
                compound->addChildShape(inverse * ToBt(pose.position, pose.rotation), c->state_->shape.get());
            }
            shape = compound.get();
        }
        // The body is given its new shape before the next line frees the compound it may have used
        // until now.
        b.setCollisionShape(shape);
        s.compound = std::move(compound);
        ApplyBodySettings(rb);
        if (inWorld) AddToWorld(rb);
    }

    // ---- joints
    void DetachJoint(Joint& joint) {
        JointState& s = *joint.state_;
        // Removed before it is freed, as Bullet holds a bare pointer. The joint itself stays in
        // `joints`, so ConnectPendingJoints can make a new constraint once its bodies take part
        // again.
        if (s.constraint) world.removeConstraint(s.constraint.get());
        s.constraint.reset();
        s.a = s.b = nullptr;
    }

    void DetachJointsOf(const Rigidbody& rb) {
        for (Joint* joint : joints)
            if (joint->state_->a == &rb || joint->state_->b == &rb) DetachJoint(*joint);
    }

    static btTransform PoseOf(const Rigidbody& rb) {
        const Pose pose = TransformPose(rb.GetTransform());
        // A NaN or infinite value would spread into the joint's frames, so Bullet's last placement
        // is used instead.
        if (Finite(pose.position) && Finite(pose.rotation)) return ToBt(pose.position, pose.rotation);
        return rb.state_->body->getWorldTransform();
    }

    void ConnectPendingJoints() {
        for (Joint* joint : joints) {
            JointState& s = *joint->state_;
            if (s.constraint) continue;
            Rigidbody* a = joint->GetSceneObject().GetComponent<Rigidbody>();
            // The joint stays pending and is looked at again in the next step.
            if (!a || a->state_->world != &self) continue;
            Rigidbody* b = joint->connectedBody.Get();
            // Generation 0 is taken as "no connected body", which means a joint to the world. Any
            // other reference that yields no body leaves the joint waiting; it is not tied to the
            // world instead.
            const bool toWorld = joint->connectedBody.Id().generation == 0;
            if (!toWorld && (!b || b->state_->world != &self || b == a)) continue;
            const Transform& t = joint->GetTransform();
            glm::vec3 axis = t.Rotation() * joint->axis;
            // An axis of zero length cannot be normalized, so the object's own right axis takes
            // over.
            if (!Finite(axis) || glm::length(axis) < 1e-6f) axis = t.Right();
            const glm::quat basis = FromXAxis(glm::normalize(axis));
            const btTransform frame = ToBt(t.TransformPoint(joint->anchor), basis);
            // The frames come from where the objects are now, not from Bullet's copy: this
            // runs before the step reads the transforms in, and a body that was placed after
            // it joined the world (a street part moved into place once built) would tie its
            // joint to a pivot left behind by that move, which swings the limbs around it
            // metres away as soon as they turn.
            const btTransform frameA = PoseOf(*a).inverse() * frame;
            const btTransform frameB = b ? PoseOf(*b).inverse() * frame : frame;
            btRigidBody& bodyA = *a->state_->body;
            JointFactory factory(bodyA, b ? b->state_->body.get() : nullptr, frameA, frameB);
            joint->Build(factory);
            // A Build that makes nothing is simply tried again in the next step.
            if (!factory.constraint) continue;
            s.constraint = std::move(factory.constraint);
            s.a = a;
            s.b = b;
            // The second argument turns collisions between the linked bodies off, hence the
            // negation.
            world.addConstraint(s.constraint.get(), !joint->enableCollision);
        }
    }

    // ---- per step
    void SortBodies() {
        // AddBody clears the flag, while removing a body keeps the order intact. The stable sort
        // leaves bodies of equal depth in their earlier order.
        if (bodiesSorted) return;
        for (Rigidbody* rb : bodies) rb->state_->depth = Depth(rb->GetTransform());
        std::stable_sort(bodies.begin(), bodies.end(), [](Rigidbody* x, Rigidbody* y) { return x->state_->depth < y->state_->depth; });
        bodiesSorted = true;
    }

    void SyncIn(float seconds) {
        for (Rigidbody* rb : bodies) {
            BodyState& s = *rb->state_;
            btRigidBody& b = *s.body;
            // Group and mask are fixed when a body enters the broadphase, so a new layer takes
            // effect only by leaving and entering again.
            if (rb->GetSceneObject().Layer() != s.lastLayer) {
                RemoveFromWorld(*rb);
                AddToWorld(*rb);
            }
            if (rb->isKinematic_) {
                // A kinematic body follows its transform, except where a target position or
                // rotation was set for this step; each replaces only its own half. The velocity
                // comes from the way covered since the last pose: 0.1 units in 0.02 s gives 5
                // units per second.
                Pose target = TransformPose(rb->GetTransform());
                if (s.hasTargetPosition) target.position = s.targetPosition;
                if (s.hasTargetRotation) target.rotation = s.targetRotation;
                if (Finite(target.position) && Finite(target.rotation)) {
                    s.stepVelocity = (target.position - s.lastPose.position) / seconds;
                    b.setWorldTransform(ToBt(target.position, target.rotation));
                }
            } else {
                // Most bodies are asleep or were last placed by the step: their transforms
                // have not changed since the last look, and their poses need not be read.
                const std::uint64_t version = rb->GetTransform().WorldVersion();
                if (version != s.seenVersion) {
                    s.seenVersion = version;
                    const Pose now = TransformPose(rb->GetTransform());
                    if (now != s.lastPose && Finite(now.position) && Finite(now.rotation)) {
                        const btTransform placed = ToBt(now.position, now.rotation);
                        b.setWorldTransform(placed);
                        b.setInterpolationWorldTransform(placed);
                        // A sleeping body is woken, so that it reacts to its new surroundings.
                        b.activate(true);
                        s.lastPose = now;
                    }
                }
                s.stepVelocity = ToGlm(b.getLinearVelocity());
            }
        }
        for (Collider* c : owned) {
            ColliderState& s = *c->state_;
            if (c->GetSceneObject().Layer() != s.lastLayer) {
                world.removeCollisionObject(s.object.get());
                s.lastLayer = c->GetSceneObject().Layer();
                world.addCollisionObject(s.object.get(), Group(s.lastLayer), Mask(s.lastLayer));
            }
            // Static geometry is most of these, and it never moves.
            const std::uint64_t version = c->GetTransform().WorldVersion();
            if (version == s.seenVersion) continue;
            s.seenVersion = version;
            const Pose now = TransformPose(c->GetTransform());
            // A new version can come with a known pose: MoveCharacter, for one, has already placed
            // the object and recorded lastPose.
            if (now == s.lastPose || !Finite(now.position) || !Finite(now.rotation)) continue;
            s.lastPose = now;
            const Pose shape = ShapePose(*c);
            s.object->setWorldTransform(ToBt(shape.position, shape.rotation));
            world.updateSingleAabb(s.object.get());
        }
    }

    void SyncOut() {
        // The list runs by depth because writing a parent's transform carries its children along;
        // a child body written afterwards ends up where Bullet has it.
        for (Rigidbody* rb : bodies) {
            BodyState& s = *rb->state_;
            const btRigidBody& b = *s.body;
            Transform& t = rb->GetTransform();
            if (rb->isKinematic_) {
                if (s.hasTargetPosition) t.SetPosition(s.targetPosition);
                if (s.hasTargetRotation) t.SetRotation(s.targetRotation);
                // Targets hold for one step; without new ones the body follows its transform
                // again.
                s.hasTargetPosition = s.hasTargetRotation = false;
                s.written = true;
            } else if (b.isActive()) {
                const btTransform& placed = b.getWorldTransform();
                t.SetPosition(ToGlm(placed.getOrigin()));
                t.SetRotation(ToGlm(placed.getRotation()));
                s.written = true;
            }
        }
        // Read back after all writes: a child's world placement depends on its parent's.
        // A sleeping body was not written; if its transform moved, the next step sees it.
        for (Rigidbody* rb : bodies)
            if (rb->state_->written) {
                rb->state_->lastPose = TransformPose(rb->GetTransform());
                rb->state_->seenVersion = rb->GetTransform().WorldVersion();
                rb->state_->written = false;
            }
    }

    // Components that moved to another scene (kept across loads) move to its world.
    void Rehome() {
        std::vector<Collider*> strayColliders;
        std::vector<Rigidbody*> strayBodies;
        for (Rigidbody* rb : bodies)
            if (&rb->GetSceneObject().GetScene() != &scene) strayBodies.push_back(rb);
        for (Collider* c : owned)
            if (&c->GetSceneObject().GetScene() != &scene) strayColliders.push_back(c);
        if (strayBodies.empty() && strayColliders.empty()) return;
        for (Rigidbody* rb : strayBodies) {
            // A copy, since RemoveCollider edits the body's list. The colliders go first because
            // RemoveBody would put those still in play back into this world. They are added after
            // the body over there, so that FindBody can find it.
            std::vector<Collider*> attached = rb->state_->colliders;
            for (Collider* c : attached) self.RemoveCollider(*c);
            self.RemoveBody(*rb);
            PhysicsWorld& there = rb->GetSceneObject().GetScene().Extension<PhysicsWorld>();
            there.AddBody(*rb);
            for (Collider* c : attached) there.AddCollider(*c);
        }
        for (Collider* c : strayColliders) {
            // The moves above may have changed which world holds the collider, so this is checked
            // again.
            if (c->state_->world != &self) continue;
            self.RemoveCollider(*c);
            c->GetSceneObject().GetScene().Extension<PhysicsWorld>().AddCollider(*c);
        }
    }

    PhysicsWorld& self;
    Scene& scene;
    const LayerTable* layers;
    glm::vec3 gravity{0, -9.81f, 0};

    std::unique_ptr<btDefaultCollisionConfiguration> ownConfig;  // without a service only
    btDefaultCollisionConfiguration* config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    // The shape of bodies that have no colliders, since a Bullet body needs some shape for its
    // inertia and bounds.
    btSphereShape placeholder{0.05f};

    std::vector<Collider*> owned;  // colliders with their own collision object
    std::vector<Rigidbody*> bodies;
    bool bodiesSorted = true;
    std::vector<Joint*> joints;
    // Colliders inside body shapes are not in `owned`, so they are counted here and ColliderCount
    // adds the two.
    std::size_t attachedCount = 0;
    int addedSinceOptimize = 0;
    int optimizeIn = 0;
    std::uint64_t stepCount = 0;

    ContactDispatch contacts{dispatcher};
};

// ---------------------------------------------------------------- world

namespace {
PhysicsService* ServiceOfCurrentRuntime() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<PhysicsService>() : nullptr;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene, ServiceOfCurrentRuntime())) {}

PhysicsWorld::~PhysicsWorld() {
    // What is still here belongs to objects that live on elsewhere (kept across loads) or
    // to a scene torn down without hooks. Let go of it without hooks, and re-home what is
    // still in play.
    Impl& w = *impl_;
    w.contacts.BeginUnload();
    // The lists are copied because each Remove call erases from the originals. Joints go first, as
    // their constraints refer to the bodies, and colliders go before bodies, so that RemoveBody
    // finds none left to handle.
    std::vector<Joint*> joints = w.joints;
    for (Joint* j : joints) RemoveJoint(*j);
    std::vector<Collider*> colliders = w.owned;
    for (Rigidbody* rb : w.bodies)
        colliders.insert(colliders.end(), rb->state_->colliders.begin(), rb->state_->colliders.end());
    std::vector<Rigidbody*> bodies = w.bodies;
    for (Collider* c : colliders) RemoveCollider(*c, false);
    for (Rigidbody* rb : bodies) RemoveBody(*rb, false);
    // Bodies enter their new world before the colliders, so that AddCollider finds the body to
    // attach to and need not make a static object first.
    for (Rigidbody* rb : bodies)
        if (rb->IsActiveAndEnabled() && &rb->GetSceneObject().GetScene() != &w.scene)
            rb->GetSceneObject().GetScene().Extension<PhysicsWorld>().AddBody(*rb);
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled() && &c->GetSceneObject().GetScene() != &w.scene)
            c->GetSceneObject().GetScene().Extension<PhysicsWorld>().AddCollider(*c);
    for (Joint* j : joints)
        if (j->IsActiveAndEnabled() && &j->GetSceneObject().GetScene() != &w.scene)
            j->GetSceneObject().GetScene().Extension<PhysicsWorld>().AddJoint(*j);
}

Scene& PhysicsWorld::GetScene() const { return impl_->scene; }
glm::vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!CheckFinite(Finite(gravity), {"Gravity"})) return;
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies, so each body is set here, with zero for
    // those that use no gravity.
    for (Rigidbody* rb : impl_->bodies) impl_->ApplyGravity(*rb);
}

std::size_t PhysicsWorld::ColliderCount() const { return impl_->owned.size() + impl_->attachedCount; }
std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::ContactCount() const { return impl_->contacts.PairCount(); }

const btDiscreteDynamicsWorld& PhysicsDetail::BulletWorldOf(const PhysicsWorld& world) { return world.impl_->world; }

void PhysicsWorld::BeginUnload() { impl_->contacts.BeginUnload(); }

void PhysicsWorld::Step(float seconds) {
    Impl& w = *impl_;
    // The negated comparison also catches NaN. Zero must not get through, because SyncIn divides
    // by the seconds.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // Objects rarely change scenes (kept across loads); looking twice a second is enough.
    if (++w.stepCount % 25 == 1) w.Rehome();
    // A scene load adds hundreds of objects one by one, and Bullet moves the ones that
    // stay put into its tree of fixed objects over the next steps; rebalance the trees
    // once that has happened. Queries walk them a thousand times a frame.
    if (w.addedSinceOptimize > 32) {
        // The countdown begins in this same step, 4 to 3, so the trees are rebalanced three steps
        // later. More than 32 further additions before then start it over.
        w.addedSinceOptimize = 0;
        w.optimizeIn = 4;
    }
    if (w.optimizeIn > 0 && --w.optimizeIn == 0) w.broadphase.optimize();
    w.SortBodies();
    w.ConnectPendingJoints();
    w.SyncIn(seconds);
    // With 0 sub-steps Bullet advances exactly once by `seconds` and does not split or save up
    // time of its own.
    w.world.stepSimulation(seconds, 0);
    w.SyncOut();
    // Comes after SyncOut, so that code run from here sees the transforms this step produced.
    w.contacts.Process();
}

void PhysicsWorld::AddCollider(Collider& c) {
    Impl& w = *impl_;
    ColliderState& s = *c.state_;
    if (s.world) return;
    s.world = this;
    w.BuildShape(c);
    // The world pointer is cleared again, so the collider counts as outside and a later
    // AddCollider can try anew.
    if (!s.shape) {  // nothing to collide with (an empty mesh)
        s.world = nullptr;
        return;
    }
    // Only solid colliders join a body's shape. A trigger gets its own object that rides on the
    // body. One that cannot join, such as a MeshCollider, is given no body and stays static even
    // below a Rigidbody.
    Rigidbody* body = c.CanJoinBody() ? w.FindBody(c) : nullptr;
    if (body && !c.isTrigger_) {
        s.attachedTo = body;
        body->state_->colliders.push_back(&c);
        ++w.attachedCount;
        w.RebuildBodyShape(*body);
    } else {
        w.CreateOwnObject(c, body);
    }
}

void PhysicsWorld::RemoveCollider(Collider& c, bool hooks) {
    Impl& w = *impl_;
    ColliderState& s = *c.state_;
    if (s.world != this) return;
    // Pairs are taken out while the collider is still in place, but their ends are delivered last,
    // when its state is cleared. A hook that adds or removes things then meets finished
    // bookkeeping.
    std::vector<ContactDispatch::Event> ended = w.contacts.TakePairsOf(c, hooks);
    if (Rigidbody* body = s.attachedTo) {
        std::erase(body->state_->colliders, &c);
        --w.attachedCount;
        s.attachedTo = nullptr;
        // The body lets go of the collider's shape here, before the shape is freed below.
        w.RebuildBodyShape(*body);
    }
    w.DestroyOwnObject(c);
    s.shape.reset();
    s.mesh.reset();
    s.tag = {};
    s.world = nullptr;
    w.contacts.DeliverEnds(ended);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    Impl& w = *impl_;
    BodyState& s = *rb.state_;
    if (s.world) return;
    s.world = this;
    const Pose pose = TransformPose(rb.GetTransform());
    // The body starts with the placeholder shape and a tag marked empty. RebuildBodyShape then
    // sets the inertia, damping and activation state.
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic_ ? 0 : rb.mass_, nullptr, &w.placeholder);
    s.body = std::make_unique<btRigidBody>(info);
    s.tag = ObjectTag{nullptr, &rb, rb.isKinematic_ ? Role::Kinematic : Role::Dynamic, false, true};
    s.body->setUserPointer(&s.tag);
    if (Finite(pose.position) && Finite(pose.rotation)) {
        s.body->setWorldTransform(ToBt(pose.position, pose.rotation));
        s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
    }
    s.lastPose = pose;
    s.seenVersion = ~0ull;
    w.bodies.push_back(&rb);
    w.bodiesSorted = false;
    w.RebuildBodyShape(rb);
    w.AddToWorld(rb);
    if (!rb.isKinematic_) {
        // RemoveBody stores the velocities in the component, so a dynamic body that leaves and
        // comes back keeps its motion.
        s.body->setLinearVelocity(ToBt(rb.velocity_));
        s.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    // Colliders below that were static (or rode a farther body) now belong to this body.
    for (Collider* c : rb.GetSceneObject().GetComponentsInChildren<Collider>()) {
        // Leaves out colliders held by no world or another one, those already in this body's
        // shape, and those with a nearer body. The rest go out and in again, which makes
        // AddCollider choose their body afresh.
        if (c->state_->world != this || c->state_->attachedTo == &rb || w.FindBody(*c) != &rb) continue;
        RemoveCollider(*c);
        if (c->IsActiveAndEnabled()) AddCollider(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool hooks) {
    Impl& w = *impl_;
    BodyState& s = *rb.state_;
    if (s.world != this) return;
    // Read before the Bullet body is freed, for AddBody to restore.
    rb.velocity_ = ToGlm(s.body->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(s.body->getAngularVelocity());
    // The constraints refer to the Bullet body, so they must go before it does.
    w.DetachJointsOf(rb);
    // Its colliders (and the triggers riding on it) leave with it; those still in play
    // come back as static geometry or as parts of a body farther up.
    std::vector<Collider*> leaving = s.colliders;
    for (Collider* c : w.owned)
        if (c->state_->tag.body == &rb) leaving.push_back(c);
    for (Collider* c : leaving) RemoveCollider(*c, hooks);
    if (s.world != this) return;  // a hook let go of it already
    w.RemoveFromWorld(rb);
    std::erase(w.bodies, &rb);
    s.body.reset();
    s.compound.reset();
    s.colliders.clear();
    s.tag = {};
    s.world = nullptr;
    // The body's world pointer is null by now, so FindBody passes over it and may settle on a body
    // farther up. The destructor asks for no hooks and does its own adding afterwards.
    if (hooks)
        for (Collider* c : leaving)
            if (c->IsActiveAndEnabled() && !c->state_->world) AddCollider(*c);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    Impl& w = *impl_;
    if (rb.state_->world != this) return;
    // Leaving and re-entering the world refreshes Bullet's lists and the pair filter,
    // which depend on whether the body is kinematic.
    w.RemoveFromWorld(rb);
    w.ApplyBodySettings(rb);
    w.AddToWorld(rb);
}

// Only lists the joint; the constraint is made by a later Step, when both bodies are in this
// world.
void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.state_->world) return;
    joint.state_->world = this;
    impl_->joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (joint.state_->world != this) return;
    impl_->DetachJoint(joint);
    std::erase(impl_->joints, &joint);
    joint.state_->world = nullptr;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return std::nullopt;
    const float length = glm::length(direction);
    if (!(length > 1e-12f)) return std::nullopt;
    // An infinite length becomes 100000 here.
    const float distance = std::min(maxDistance, kLongestRay);
    const glm::vec3 unit = direction / length;
    const RayResult found = CastRay(impl_->broadphase, ToBt(origin), ToBt(unit), distance, mask, triggers == QueryTriggers::Collide);
    if (!found.collider) return std::nullopt;
    RaycastHit hit;
    // The distance is measured along the unit vector, so with a direction of (0, 0, 2) a surface 5
    // units ahead gives 5, not 2.5.
    hit.point = origin + unit * found.distance;
    hit.normal = ToGlm(found.normal);
    hit.distance = found.distance;
    hit.collider = Ref<Collider>(found.collider);
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) const {
    if (!Finite(center) || !std::isfinite(radius) || !(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe is a loose object on the stack: contactTest compares it with the world without
    // adding it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(probe, mask, triggers == QueryTriggers::Collide);
    impl_->world.contactTest(&probe, callback);
    return callback.found;
}

// Moves the character by sweeping its shape and sliding along what it meets, in at most four
// passes. Each pass goes up to the obstacle and keeps only the part of the remaining way that runs
// along the surface. What is left after the fourth pass is dropped. A controller that is not in
// this world does not move.
PhysicsWorld::MoveResult PhysicsWorld::MoveCharacter(CharacterController& controller, const glm::vec3& displacement) {
    Impl& w = *impl_;
    ColliderState& s = *controller.state_;
    MoveResult result;
    if (s.world != this || !s.object) return result;
    // The sweep needs a convex shape, so this cast relies on the controller building one.
    const auto* shape = static_cast<const btConvexShape*>(s.shape.get());
    const glm::quat rotation = controller.ShapeRotation();
    const glm::vec3 start = controller.ShapePosition();
    // A surface is ground when its normal leans from straight up by no more than the slope limit.
    // At 45 degrees the cosine is about 0.707, so a normal with y of 0.8 is ground and one with
    // 0.5 is not.
    const float groundCos = std::cos(glm::radians(std::clamp(controller.slopeLimit, 0.0f, 90.0f)));
    const float skin = std::max(controller.skinWidth, 0.0f);
    const std::uint32_t layers = w.layers->CollisionBits(controller.GetSceneObject().Layer());
    glm::vec3 centre = start;
    glm::vec3 remaining = displacement;
    for (int pass = 0; pass < 4; ++pass) {
        const float length = glm::length(remaining);
        if (length < 1e-6f) break;
        const btTransform from = ToBt(centre, rotation), to = ToBt(centre + remaining, rotation);
        SweepCallback sweep(from.getOrigin(), to.getOrigin(), s.object.get(), layers);
        w.world.convexSweepTest(shape, from, to, sweep);
        if (!sweep.hasHit()) {
            centre += remaining;
            break;
        }
        result.hit = true;
        const glm::vec3 normal = glm::normalize(ToGlm(sweep.m_hitNormalWorld));
        const glm::vec3 dir = remaining / length;
        // Stops short of the surface by the skin, but never goes backwards. Falling 0.5 units with
        // a hit at fraction 0.4 and a skin of 0.02 gives 0.4 * 0.5 - 0.02 = 0.18. Of the 0.32
        // left, flat ground takes everything, and the next pass ends the loop.
        const float travel = std::max(0.0f, sweep.m_closestHitFraction * length - skin);
        centre += dir * travel;
        if (normal.y >= groundCos) result.grounded = true;
        remaining -= dir * travel;
        remaining -= normal * glm::dot(remaining, normal);
    }
    Transform& t = controller.GetTransform();
    t.SetPosition(t.Position() + (centre - start));
    // Recorded so that the next SyncIn does not take this move for a new placement.
    s.lastPose = TransformPose(t);
    s.object->setWorldTransform(ToBt(controller.ShapePosition(), controller.ShapeRotation()));
    // Refreshes the bounds at once, so queries and other characters' sweeps before the next step
    // find the character in its new place.
    w.world.updateSingleAabb(s.object.get());
    return result;
}

}  // namespace Engine
