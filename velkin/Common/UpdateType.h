#pragma once

#include <array>
#include <string_view>

#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Common {

// When a scene behaviour acts: every frame, every physics step, or every frame after the
// regular per-frame updates (so it sees where everything else moved this frame).
enum class UpdateType { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

}  // namespace Velkin::Common

template <>
inline constexpr std::array<std::string_view, 3> Engine::kEnumNames<Velkin::Common::UpdateType> = {
    "Update", "FixedUpdate", "LateUpdate"};
