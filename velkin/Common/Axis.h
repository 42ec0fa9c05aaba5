#pragma once

#include <array>
#include <string_view>

#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Common {

enum class Axis { X = 0, Y = 1, Z = 2 };

}  // namespace Velkin::Common

template <>
inline constexpr std::array<std::string_view, 3> Engine::kEnumNames<Velkin::Common::Axis> = {"X", "Y", "Z"};
