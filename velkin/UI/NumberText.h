#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

#include "velkin/Utilities/DMath.h"

namespace Velkin::UI {

// Number texts shared by the labels and the reward claim.
struct NumberText {
    // Up to seven significant digits without trailing zeros: 25 -> "25", 12.5 -> "12.5".
    static std::string General(double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.7g", value);
        return buffer;
    }
    // Rounded to an integer, halves to the even neighbour.
    static std::string Rounded(float value) { return std::to_string(Utilities::DMath::Round(value)); }

    // A one-letter sign before a number ("+5", "x2"). Built by appending: g++ 12 misreads
    // the prepending form, "+" + text, as an overflow in optimised builds.
    static std::string Signed(char sign, const std::string& number) {
        std::string text(1, sign);
        text += number;
        return text;
    }
    static std::string PlusSign(const std::string& number) { return Signed('+', number); }

    template <class T>
    static std::string Default(const T& value) {
        if constexpr (std::is_floating_point_v<T>)
            return General(static_cast<double>(value));
        else if constexpr (std::is_same_v<T, bool>)
            return value ? "True" : "False";
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(value);
        else
            return std::string(value);
    }
};

}  // namespace Velkin::UI
