/*
 * Enters the physics types in the registry in one call; the abstract Joint is represented by its
 * two concrete kinds.
 */
#include "engine/physics/Physics.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Register<LayerSettings>();
    types.Register<Rigidbody>();
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<MeshCollider>();
    types.Register<CharacterController>();
    types.Register<HingeJoint>();
    types.Register<ConeTwistJoint>();
}

}  // namespace Engine
