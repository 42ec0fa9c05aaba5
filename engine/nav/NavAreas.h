#pragma once

#include <cstdint>

namespace Engine {

// Areas of the navigation mesh. Every walkable surface is in area 0 unless a
// NavMeshModifier names another; queries and agents take a mask of the areas they may
// use, one bit per area.
namespace NavAreas {
inline constexpr int kWalkable = 0;
inline constexpr int kCount = 16;
inline constexpr std::uint32_t kAllAreas = 0xffffu;
inline constexpr std::uint32_t Mask(int area) { return area >= 0 && area < kCount ? 1u << area : 0u; }
}  // namespace NavAreas

}  // namespace Engine
