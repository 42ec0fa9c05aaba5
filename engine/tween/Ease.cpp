/*
 * Offers the inline ease formulas as ordinary functions and turns an ease into its display name.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/EaseFormulas.h"

#include <iterator>

namespace Engine {

EaseParameters DefaultEaseParameters(Ease ease) { return EaseDetail::Defaults(ease); }

float EvaluateEase(Ease ease, float t, EaseParameters parameters) { return EaseDetail::EaseValue(ease, t, parameters); }

const char* EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the order must match Ease: InQuad is 5 and reads the
    // sixth entry.
    static constexpr const char* kNames[] = {
        "Unset",     "Linear",     "InSine",     "OutSine",      "InOutSine",   "InQuad",     "OutQuad",
        "InOutQuad", "InCubic",    "OutCubic",   "InOutCubic",   "InQuart",     "OutQuart",   "InOutQuart",
        "InQuint",   "OutQuint",   "InOutQuint", "InExpo",       "OutExpo",     "InOutExpo",  "InCirc",
        "OutCirc",   "InOutCirc",  "InElastic",  "OutElastic",   "InOutElastic", "InBack",    "OutBack",
        "InOutBack", "InBounce",   "OutBounce",  "InOutBounce",  "Flash",       "InFlash",    "OutFlash",
        "InOutFlash", "Custom",
    };
    const auto i = static_cast<std::size_t>(ease);
    // A number above Custom (36) cast to Ease falls past the table and gives "Unknown".
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace Engine
