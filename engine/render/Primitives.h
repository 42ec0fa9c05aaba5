#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

namespace Engine::Primitives {

// Procedural meshes centred on the origin, y up, white vertex colour, unit-length normals
// and uvs in 0..1. Round shapes take a segment count around the y axis (at least 3) and a
// ring count from pole to pole (at least 2).

MeshData Box(glm::vec3 size = glm::vec3(1.0f));
// A box whose edges and corners are rounded with `radius` (kept below half the smallest
// side) in `bevelSteps` steps, with smooth normals: bodies, heads, kerbs.
MeshData RoundedBox(glm::vec3 size = glm::vec3(1.0f), float radius = 0.1f, int bevelSteps = 3);
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Height is the whole length including both caps; it is raised to 2 * radius if smaller.
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 16);
MeshData Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Base at -height/2, tip at +height/2.
MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Flat quad in the xz plane facing +y (ground, roads).
MeshData Plane(glm::vec2 size = glm::vec2(1.0f));
// Flat quad in the xy plane facing +z (sprites, signs).
MeshData Quad(glm::vec2 size = glm::vec2(1.0f));

}  // namespace Engine::Primitives
