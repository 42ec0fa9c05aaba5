#pragma once

#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace Engine {

class Random;

// The shapes of the punch, shake and jump tweens as functions of eased progress
// t in [0, 1]. Each answers an offset from the start (or from the straight path), and
// each answers exactly zero at t = 1, so the effect ends where it must.

// A kick towards `punch` that swings `vibrato` times and dies away; swings to the far
// side are scaled by `elasticity` (0: never past the start, 1: as far as the kick).
glm::vec3 PunchOffset(const glm::vec3& punch, float t, int vibrato, float elasticity);

// Fills `offsets` with `vibrato` random points followed by the zero offset. Each point
// turns away from the previous one by up to `randomness` degrees off the opposite
// direction, and, with `fadeOut`, the strength shrinks linearly towards the end.
void BuildShakeOffsets(std::vector<glm::vec3>& offsets, const glm::vec3& strength, int vibrato, float randomness,
                       bool fadeOut, Random& random);

// The shake offset at t: straight lines between the points, starting from zero.
glm::vec3 ShakeOffset(std::span<const glm::vec3> offsets, float t);

// Height above the straight path of `jumps` equal hops of height `power`.
float JumpHeight(float t, float power, int jumps);

}  // namespace Engine
