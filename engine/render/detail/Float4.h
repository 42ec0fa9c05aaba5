#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace Engine::RenderDetail {

// Four floats in one vector register (SSE on x86, NEON on ARM) through the compiler's
// vector extension. Each lane does the plain IEEE operation, so a formula written lane-wise
// in the same order as its scalar form gives the same bits.
using Float4 = float __attribute__((vector_size(16)));
using Mask4 = std::int32_t __attribute__((vector_size(16)));

inline Float4 Load4(const float* from) {
    Float4 v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline Float4 Splat(float x) { return Float4{x, x, x, x}; }

// Clears the sign bits, as std::abs does for each float.
inline Float4 Abs(Float4 v) { return std::bit_cast<Float4>(std::bit_cast<Mask4>(v) & 0x7fffffff); }

inline bool AnyLane(Mask4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

}  // namespace Engine::RenderDetail
