#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/tween/InplaceFunction.h"

namespace Engine {

// Every tweened value travels as four floats, so one record type and one update loop
// serve floats, vectors, colours and rotations. Unused lanes stay 0.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static TweenValue ToValue(float x) { return {{x, 0, 0, 0}}; }
    static float FromValue(const TweenValue& t) { return t.v[0]; }
};
template <>
struct TweenValueTraits<glm::vec2> {
    static TweenValue ToValue(const glm::vec2& x) { return {{x.x, x.y, 0, 0}}; }
    static glm::vec2 FromValue(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};
template <>
struct TweenValueTraits<glm::vec3> {
    static TweenValue ToValue(const glm::vec3& x) { return {{x.x, x.y, x.z, 0}}; }
    static glm::vec3 FromValue(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};
template <>
struct TweenValueTraits<glm::vec4> {
    static TweenValue ToValue(const glm::vec4& x) { return {{x.x, x.y, x.z, x.w}}; }
    static glm::vec4 FromValue(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};
template <>
struct TweenValueTraits<Color> {
    static TweenValue ToValue(const Color& x) { return {{x.r, x.g, x.b, x.a}}; }
    static Color FromValue(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};
template <>
struct TweenValueTraits<glm::quat> {
    static TweenValue ToValue(const glm::quat& q) { return {{q.x, q.y, q.z, q.w}}; }
    static glm::quat FromValue(const TweenValue& t) { return glm::quat(t.v[3], t.v[0], t.v[1], t.v[2]); }
};

// Storage of what a tween reads, writes and calls. Captures of up to 32 bytes (a few
// pointers, or a pointer and a short string) stay inside the pooled record.
using TweenGetter = InplaceFunction<TweenValue()>;
using TweenSetter = InplaceFunction<void(const TweenValue&)>;
using TweenCallback = InplaceFunction<void()>;
using EaseFunction = InplaceFunction<float(float)>;

}  // namespace Engine
