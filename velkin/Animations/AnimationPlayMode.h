#pragma once

#include <array>
#include <string_view>

#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Animations {

// When an animation starts by itself.
enum class AnimationPlayMode {
    PlayOnStart = 0,
    PlayOnVisible = 1,  // on first becoming visible, if no tween was built yet
    PlayByScript = 2,   // only when asked (by code, or by a parent's chain)
};

// Kept for content that names it; looping itself is governed by the loop count.
enum class AnimationLooping { None = 0, Pong = 1, ToTo = 2 };

}  // namespace Velkin::Animations

template <>
inline constexpr std::array<std::string_view, 3> Engine::kEnumNames<Velkin::Animations::AnimationPlayMode> = {
    "PlayOnStart", "PlayOnVisible", "PlayByScript"};
template <>
inline constexpr std::array<std::string_view, 3> Engine::kEnumNames<Velkin::Animations::AnimationLooping> = {
    "None", "Pong", "ToTo"};
