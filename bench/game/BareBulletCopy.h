#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

// The bodies and colliders of a running Bullet world copied into a bare one, stepped by
// Bullet alone: no component sync, no contact hooks, no pair filter of ours. The shapes
// are shared with the source, which must outlive the copy. Joints are not copied (a
// level's ragdolls are asleep or kinematic until they are hit).
class BareBulletCopy {
public:
    explicit BareBulletCopy(const btDiscreteDynamicsWorld& from);
    ~BareBulletCopy();
    BareBulletCopy(const BareBulletCopy&) = delete;
    BareBulletCopy& operator=(const BareBulletCopy&) = delete;

    // The mean seconds of a step over `steps` fixed steps of `seconds` each.
    double MeanStepSeconds(int steps, float seconds);

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};
