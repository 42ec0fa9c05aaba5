#pragma once

// The navigation layer on Recast and Detour: a mesh per scene built from its static
// colliders, agents that walk it and steer around each other, and queries.
//
//   runtime.AddService<Engine::NavMeshService>();
//   auto& agent = scene.CreateObject("Walker").AddComponent<Engine::NavMeshAgent>();
//   agent.SetDestination({10, 0, 4});                     // walks there over the frames
//   auto& mesh = runtime.GetService<Engine::NavMeshService>().Mesh();
//   if (auto hit = mesh.SamplePosition(point, 10)) ...    // nearest walkable point
//   Engine::NavPath path = mesh.CalculatePath(from, to);  // corners, complete or not
//
// The mesh's cut (agent radius, height, climb, slope, cell size) comes from the settings
// asset content/resources/NavMeshSettings.json.

#include "engine/nav/NavAreas.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshDebugDraw.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavMeshSettings.h"

namespace Engine {

class TypeRegistry;

// The component and asset types of the navigation layer, so content can name them.
void RegisterNavTypes(TypeRegistry& types);

}  // namespace Engine
