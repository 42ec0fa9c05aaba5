/*
 * Defines the contact filter used by interactors, with a text name for each choice.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Which contacts an interactor listens to.
enum class InteractionType { Trigger = 0, Collision = 1, Both = 2 };

}  // namespace Velkin

// Names stand in enumerator order, so index 1 is Collision; reordering one list means reordering
// the other.
template <>
inline constexpr std::array<std::string_view, 3> Engine::kEnumNames<Velkin::InteractionType> = {"Trigger", "Collision",
                                                                                               "Both"};
