#pragma once

#include <array>
#include <string_view>

#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/Ease.h"

// Content files name eases as the enum does ("InOutSine"). Include this wherever an Ease
// is a described field, so every file that codes one sees the same names.
template <>
inline constexpr std::array<std::string_view, 37> Engine::kEnumNames<Engine::Ease> = {
    "Unset",     "Linear",     "InSine",       "OutSine",    "InOutSine",  "InQuad",      "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",   "InOutQuart",  "InQuint",    "OutQuint",
    "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo",  "InCirc",     "OutCirc",     "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",  "InBounce",    "OutBounce",  "InOutBounce",
    "Flash",     "InFlash",    "OutFlash",     "InOutFlash", "Custom"};

static_assert(static_cast<std::size_t>(Engine::Ease::Custom) + 1 == Engine::kEnumNames<Engine::Ease>.size());
