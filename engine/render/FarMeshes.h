#pragma once

#include "engine/render/Frame.h"

#include <glm/glm.hpp>

#include <span>

namespace Engine {

// Points each item whose mesh has a far build at that build when the whole mesh lies
// farther from `eye` than `distance`. Done before culling and shadow-caster selection, so
// the view and the sun's map draw the same shape and a surface never shadows itself
// against a different build of itself.
void UseFarMeshes(std::span<DrawItem> items, glm::vec3 eye, float distance);

}  // namespace Engine
