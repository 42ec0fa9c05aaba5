#include "engine/physics/detail/CollisionConfiguration.h"

#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

std::unique_ptr<btDefaultCollisionConfiguration> MakeCollisionConfiguration() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

}  // namespace Engine::PhysicsDetail
