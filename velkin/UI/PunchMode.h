#pragma once

#include <array>
#include <string_view>

#include "engine/core/TypeBuilderFwd.h"

// Which element of a value label gets punched after a change.
enum class PunchMode { Icon = 0, Label = 1, Both = 2, None = 3 };

template <>
inline constexpr std::array<std::string_view, 4> Engine::kEnumNames<PunchMode> = {"Icon", "Label", "Both", "None"};
