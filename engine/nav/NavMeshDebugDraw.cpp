/*
 * Names the two drawing switches to the type system through pointers to the members.
 */
#include "engine/nav/NavMeshDebugDraw.h"

#include "engine/core/TypeRegistry.h"

namespace Engine {

void NavMeshDebugDraw::Describe(TypeBuilder& type) {
    type.Field("drawMesh", &NavMeshDebugDraw::drawMesh).Field("drawPaths", &NavMeshDebugDraw::drawPaths);
}

}  // namespace Engine
