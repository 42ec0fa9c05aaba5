#include "bench/game/BareBulletCopy.h"

#include <chrono>

BareBulletCopy::BareBulletCopy(const btDiscreteDynamicsWorld& from) {
    // As the physics layer and the bare street of bench_physics set it: static geometry
    // sleeps and its boxes are not refreshed every step.
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(from.getGravity());
    const btCollisionObjectArray& source = from.getCollisionObjectArray();
    for (int i = 0; i < source.size(); ++i) {
        const btCollisionObject& object = *source[i];
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
        auto* shape = const_cast<btCollisionShape*>(object.getCollisionShape());
        if (const btRigidBody* body = btRigidBody::upcast(&object)) {
            btRigidBody::btRigidBodyConstructionInfo info(body->getMass(), nullptr, shape, body->getLocalInertia());
            info.m_startWorldTransform = body->getWorldTransform();
            info.m_friction = body->getFriction();
            info.m_restitution = body->getRestitution();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
            info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setCollisionFlags(body->getCollisionFlags());
            copy->setFlags(body->getFlags());
            copy->setLinearFactor(body->getLinearFactor());
            copy->setAngularFactor(body->getAngularFactor());
            copy->setLinearVelocity(body->getLinearVelocity());
            copy->setAngularVelocity(body->getAngularVelocity());
            world_.addRigidBody(copy.get(), group, mask);
            // Added bodies take the world's gravity unless they opted out.
            copy->setGravity(body->getGravity());
            copy->forceActivationState(body->getActivationState());
            copy->setDeactivationTime(body->getDeactivationTime());
            objects_.push_back(std::move(copy));
        } else {
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
            copy->setWorldTransform(object.getWorldTransform());
            copy->setCollisionFlags(object.getCollisionFlags());
            copy->setFriction(object.getFriction());
            copy->setRestitution(object.getRestitution());
            world_.addCollisionObject(copy.get(), group, mask);
            copy->forceActivationState(object.getActivationState());
            objects_.push_back(std::move(copy));
        }
    }
}

BareBulletCopy::~BareBulletCopy() {
    for (auto& object : objects_) {
        if (auto* body = btRigidBody::upcast(object.get()))
            world_.removeRigidBody(body);
        else
            world_.removeCollisionObject(object.get());
    }
}

double BareBulletCopy::MeanStepSeconds(int steps, float seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) world_.stepSimulation(seconds, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}
