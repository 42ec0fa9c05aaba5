/*
 * A plain RGBA value that converts to and from glm::vec4 and blends channel by channel; nothing
 * here clamps a channel.
 */
#pragma once

#include <glm/vec4.hpp>

namespace Engine {

// Linear RGBA, each channel nominally in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    explicit constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr glm::vec4 ToVec4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // `t` is not clamped, so values outside 0 to 1 extrapolate: a channel going from 0.2 to 0.6
    // gives 0.4 at t = 0.5 but 0.8 at t = 1.5.
    static Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace Engine
