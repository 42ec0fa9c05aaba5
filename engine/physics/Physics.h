#pragma once

// The physics layer on Bullet: one world per scene stepped in the fixed step, bodies,
// colliders, triggers, layers, contact hooks, queries, a character controller and joints.
//
//   runtime.AddService<Engine::PhysicsService>();
//   auto& box = scene.CreateObject("Crate");
//   box.AddComponent<Engine::BoxCollider>().SetSize({1, 1, 1});
//   box.AddComponent<Engine::Rigidbody>().SetMass(2);
//   auto hit = runtime.GetService<Engine::PhysicsService>().Raycast(origin, direction, 10, mask);

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

class TypeRegistry;

// The component and asset types of the physics layer, so content can name them.
void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace Engine
