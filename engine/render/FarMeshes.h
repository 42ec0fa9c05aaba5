#pragma once

#include "engine/render/Frame.h"

#include <glm/glm.hpp>

#include <span>

namespace Engine {

// Points each item whose mesh has a far build at that build when its world box (written by
// CullItems, which must run first) lies wholly farther from `eye` than `distance`. Done
// before the draw list and the shadow casters are built, so the view and the sun's map see
// the same item. The far build lies inside the full one, so the box stays a bound.
void UseFarMeshes(std::span<DrawItem> items, glm::vec3 eye, float distance);

}  // namespace Engine
