#pragma once

#include <array>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/TypeBuilderFwd.h"

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

template <>
inline constexpr std::array<std::string_view, 4> Engine::kEnumNames<SwipeDirection> = {"Up", "Down", "Left", "Right"};

// One recognised swipe. The names follow the finger: startPosition is where it is now
// (where the swipe was recognised), endPosition the point the movement is measured from.
struct SwipeData {
    glm::vec2 startPosition{0};
    glm::vec2 endPosition{0};
    SwipeDirection direction = SwipeDirection::Up;
};
