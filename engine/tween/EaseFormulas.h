#pragma once

// Internal to the tween module: the ease formulas, inline so that the tween service's
// update loop evaluates them without a call, and so that every path that evaluates an
// ease (EvaluateEase, the service's lanes and its per-tween path) runs the same
// expressions and agrees to the bit.

#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

namespace Engine::EaseDetail {

inline constexpr float kPi = std::numbers::pi_v<float>;

inline constexpr EaseParameters Defaults(Ease ease) {
    if (ease >= Ease::Flash && ease <= Ease::InOutFlash) return {kDefaultFlashCount, kDefaultFlashFade};
    return {kDefaultBackOvershoot, kDefaultFlashFade};
}

[[gnu::always_inline]] inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Triangle wave between 0 and 1 with `flashes` half-waves, ending on 1.
[[gnu::always_inline]] inline float FlashWave(float t, float flashes) {
    // lround(flashes), without the library call for the counts anyone asks for: adding a
    // half and cutting agrees with it for every float from 1/2 to 2^23 (checked one by
    // one); below 1/2 (and NaN) lround gives 0 or less, which is one flash here.
    int count = 1;
    if (flashes >= 0.5f && flashes < 8388608.0f)
        count = static_cast<int>(flashes + 0.5f);
    else if (flashes >= 0.5f)
        count = static_cast<int>(std::lround(flashes));
    if (count < 1) count = 1;
    if (count % 2 == 0) ++count;
    const float s = t * static_cast<float>(count);
    const float whole = std::floor(s);
    const float u = s - whole;
    return static_cast<long>(whole) % 2 == 0 ? u : 1 - u;
}

inline float Pow(float base, int exponent) {
    float r = 1;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}

inline float InPower(float t, int p) { return Pow(t, p); }
inline float OutPower(float t, int p) { return 1 - Pow(1 - t, p); }
inline float InOutPower(float t, int p) {
    return t < 0.5f ? Pow(2.0f, p - 1) * Pow(t, p) : 1 - Pow(-2 * t + 2, p) / 2;
}

// Always inlined: with a constant ease the switch folds away. Powers of two are exp2:
// glibc's exp2f gives the very bits of powf(2, x) for every x these eases pass it (each
// float t in [0, 1] checked), at about half the cost.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t, EaseParameters parameters) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    const float c1 = parameters.overshoot;
    switch (ease) {
        case Ease::Unset:
        case Ease::Custom:
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InElastic: {
            constexpr float c4 = 2 * kPi / 3;
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            constexpr float c4 = 2 * kPi / 3;
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::InOutElastic: {
            constexpr float c5 = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        }
        case Ease::InBack: return (c1 + 1) * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (c1 + 1) * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            const float c2 = c1 * 1.525f;
            return t < 0.5f ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        // Flash: the value jumps back and forth between start and end. In: the swings
        // grow towards the end; Out: they die away from a first full swing; InOut: the
        // first half grows towards the middle, the second dies away from it.
        case Ease::Flash: return FlashWave(t, c1);
        case Ease::InFlash: return FlashWave(t, c1) * std::pow(t, parameters.period);
        case Ease::OutFlash: return 1 - (1 - FlashWave(t, c1)) * std::pow(1 - t, parameters.period);
        case Ease::InOutFlash:
            return t < 0.5f ? 0.5f * FlashWave(2 * t, c1) * std::pow(2 * t, parameters.period)
                            : 0.5f + 0.5f * (1 - (1 - FlashWave(2 * t - 1, c1)) * std::pow(2 - 2 * t, parameters.period));
    }
    return t;
}

}  // namespace Engine::EaseDetail
