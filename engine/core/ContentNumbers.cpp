/*
 * Turns doubles from content into ints. Both converters deal with NaN and the range before the
 * cast, because casting a double whose truncated value int cannot hold is undefined behaviour.
 */
#include "engine/core/ContentNumbers.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

std::string ShownNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

int ContentCount(double value, std::string_view what) {
    // Tested first because every comparison below is false for NaN, which would then reach the
    // cast.
    if (std::isnan(value)) {
        Log::Error(std::string(what) + ": NaN is not a count; using 0");
        return 0;
    }
    // Gives 0 without an error line: both 0.9 and -3 end here.
    if (value < 1) return 0;
    if (value > kMaxContentCount) {
        Log::Error(std::string(what) + ": " + ShownNumber(value) + " is more than the most content may ask for (" +
                   std::to_string(kMaxContentCount) + "); using " + std::to_string(kMaxContentCount));
        return kMaxContentCount;
    }
    return static_cast<int>(value);
}

int ContentInt(double value, std::string_view what) {
    // A double holds both limits exactly; 2147483647.5 is above kHigh and so is clamped and
    // logged.
    constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    if (std::isnan(value)) {
        Log::Error(std::string(what) + ": NaN is not a whole number; using 0");
        return 0;
    }
    if (value < kLow || value > kHigh) {
        const int clamped = value < kLow ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        Log::Error(std::string(what) + ": " + ShownNumber(value) + " does not fit in a whole number; using " +
                   std::to_string(clamped));
        return clamped;
    }
    return static_cast<int>(value);
}

}  // namespace Engine
