#pragma once

#include <cstdint>

namespace Engine {

// Easing of a tween's progress. `Unset` stands for the library's default ease (OutQuad
// unless TweenService::SetDefaultEase changed it); `Custom` means the tween carries its
// own curve or function (see Tween::SetEase overloads) and is always the last value.
enum class Ease : std::uint8_t {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
    Custom,
};

// Defaults of the two ease parameters. Back uses the first as its overshoot; the Flash
// family uses it as the number of flashes (made odd so the value ends on the end point)
// and the second as how strongly the flashes fade (0: not at all).
inline constexpr float kDefaultBackOvershoot = 1.70158f;
inline constexpr float kDefaultFlashCount = 5.0f;
inline constexpr float kDefaultFlashFade = 1.0f;

struct EaseParameters {
    float overshoot = kDefaultBackOvershoot;  // Back overshoot, Flash count
    float period = kDefaultFlashFade;         // Flash fade
};

// Back and the Flash family read EaseParameters; the others ignore them.
constexpr bool EaseHasParameters(Ease ease) {
    return (ease >= Ease::InBack && ease <= Ease::InOutBack) || (ease >= Ease::Flash && ease <= Ease::InOutFlash);
}

// The parameters an ease gets when none are given.
EaseParameters DefaultEaseParameters(Ease ease);

// Eased progress for t in [0, 1]. Every standard ease answers exactly 0 at t <= 0 and
// exactly 1 at t >= 1, so a finished tween lands on its end value bit for bit.
// `Unset` and `Custom` evaluate as Linear here; the tween resolves them before calling.
float EvaluateEase(Ease ease, float t, EaseParameters parameters);
inline float EvaluateEase(Ease ease, float t) { return EvaluateEase(ease, t, DefaultEaseParameters(ease)); }

// "InOutQuad" and so on; "Unset" and "Custom" for the two special values.
const char* EaseName(Ease ease);

}  // namespace Engine
